#pragma once
// Das Diagnoseprotokoll "log.txt".
struct ProtokollZustand {
};
