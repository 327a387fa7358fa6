// Die Prüfung einer neuen Programmdatei in RuvoSetup: was auch immer in der
// Datei steht, sie endet, und nimmt sie die Datei an, liegt jeder Teil mit
// Bytes, den deren Köpfe nennen, ganz in ihr, und das System kann sie als
// Programm starten (beides nachgerechnet mit 128-Bit-Zahlen, ohne die
// Prüfung selbst).
#include "FuzzImport.h"
#include "Programmpruefung.h"

#include <cstring>
#include <elf.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

using Breit = unsigned __int128;

template <class T> T Lesen(const uint8_t* daten, Breit stelle)
{
    T wert;
    std::memcpy(&wert, daten + size_t(stelle), sizeof wert);
    return wert;
}

// Die Köpfe einer 64-Bit-Datei in der Byte-Folge dieses Rechners, ganz in
// der Datei?
bool AllesInnerhalb(const uint8_t* daten, size_t länge)
{
    const Breit größe = länge;
    if (größe < sizeof(Elf64_Ehdr))
        return false;
    const auto k = Lesen<Elf64_Ehdr>(daten, 0);
    if (Breit(k.e_phoff) + Breit(k.e_phnum) * sizeof(Elf64_Phdr) > größe)
        return false;
    for (Breit i = 0; i < k.e_phnum; ++i) {
        const auto s = Lesen<Elf64_Phdr>(daten, k.e_phoff + i * sizeof(Elf64_Phdr));
        if (s.p_filesz > 0 && Breit(s.p_offset) + s.p_filesz > größe)
            return false;
    }
    if (k.e_shoff == 0)
        return true;
    if (Breit(k.e_shoff) + sizeof(Elf64_Shdr) > größe)
        return false;
    const Breit anzahl = k.e_shnum ? k.e_shnum : Lesen<Elf64_Shdr>(daten, k.e_shoff).sh_size;
    if (Breit(k.e_shoff) + anzahl * sizeof(Elf64_Shdr) > größe)
        return false;
    for (Breit i = 0; i < anzahl; ++i) {
        const auto a = Lesen<Elf64_Shdr>(daten, k.e_shoff + i * sizeof(Elf64_Shdr));
        if (a.sh_type != SHT_NULL && a.sh_type != SHT_NOBITS && a.sh_size > 0 && Breit(a.sh_offset) + a.sh_size > größe)
            return false;
    }
    return true;
}

// Startet das System die Datei als Programm? Ihr Einsprungpunkt liegt in den
// Bytes eines ladbaren, ausführbaren Segments; nennt sie einen Programmlader
// (das erste PT_INTERP), endet sein Name mit einer Null; sonst braucht sie
// keine Bibliothek (DT_NEEDED im ersten PT_DYNAMIC), und ET_DYN trägt
// DF_1_PIE. Nur für eine Datei, deren Teile ganz in ihr liegen.
bool Startbar(const uint8_t* daten)
{
    const auto k = Lesen<Elf64_Ehdr>(daten, 0);
    if (k.e_entry == 0)
        return false;
    bool einsprung = false;
    const Elf64_Phdr* lader = nullptr;
    const Elf64_Phdr* dynamisch = nullptr;
    std::vector<Elf64_Phdr> alle;
    for (Breit i = 0; i < k.e_phnum; ++i)
        alle.push_back(Lesen<Elf64_Phdr>(daten, k.e_phoff + i * sizeof(Elf64_Phdr)));
    for (const Elf64_Phdr& s : alle) {
        if (s.p_type == PT_LOAD && (s.p_flags & PF_X) && Breit(k.e_entry) >= s.p_vaddr
            && Breit(k.e_entry) < Breit(s.p_vaddr) + s.p_filesz)
            einsprung = true;
        if (s.p_type == PT_INTERP && !lader)
            lader = &s;
        if (s.p_type == PT_DYNAMIC && !dynamisch)
            dynamisch = &s;
    }
    if (!einsprung)
        return false;
    if (lader)
        return lader->p_filesz >= 2 && lader->p_filesz <= 4096 && daten[lader->p_offset + lader->p_filesz - 1] == 0;
    bool braucht = false;
    bool pie = false;
    for (Breit i = 0; dynamisch && (i + 1) * sizeof(Elf64_Dyn) <= dynamisch->p_filesz; ++i) {
        const auto d = Lesen<Elf64_Dyn>(daten, dynamisch->p_offset + i * sizeof(Elf64_Dyn));
        if (d.d_tag == DT_NULL)
            break;
        braucht = braucht || d.d_tag == DT_NEEDED;
        pie = pie || (d.d_tag == DT_FLAGS_1 && (d.d_un.d_val & DF_1_PIE));
    }
    return !braucht && (k.e_type != ET_DYN || pie);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t länge)
{
    const int fd = ::memfd_create("programm", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (länge > 0 && ::write(fd, daten, länge) != ssize_t(länge)) {
        ::close(fd);
        return 0;
    }
    const ruvo::Bauart hier { ELFCLASS64, ELFDATA2LSB, EM_X86_64 };
    const bool angenommen = ruvo::ProgrammPrüfen(fd, hier).isEmpty();
    const std::optional<ruvo::Bauart> bauart = ruvo::BauartLesen(fd);
    ::close(fd);
    if (!angenommen)
        return 0;
    Verlangen(bauart == hier, "angenommen, aber von anderer Bauart");
    Verlangen(AllesInnerhalb(daten, länge), "angenommen, aber ein Teil liegt hinter dem Ende");
    const auto typ = Lesen<Elf64_Ehdr>(daten, 0).e_type;
    Verlangen(typ == ET_EXEC || typ == ET_DYN, "angenommen, aber kein ausführbares Programm");
    Verlangen(Startbar(daten), "angenommen, aber das System startet sie nicht als Programm");
    return 0;
}
