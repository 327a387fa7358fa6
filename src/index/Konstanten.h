#pragma once
// Die festen Tabellen des Programms.
struct Konstanten {
};
