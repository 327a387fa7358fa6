// Schreibt je Fuzz-Ziel ein paar gültige Dateien als Startpunkt:
// fuzz_saat <ordner> legt <ordner>/<Ziel>/<n> an.
#include "MedienBau.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <elf.h>

using namespace bau;

// Der Dateikopf eines 64-Bit-Programms dieses Rechners der Art typ, dem
// segmente Programmköpfe folgen.
static Elf64_Ehdr Dateikopf(Elf64_Half typ, Elf64_Half segmente)
{
    Elf64_Ehdr k {};
    std::memcpy(k.e_ident, ELFMAG, SELFMAG);
    k.e_ident[EI_CLASS] = ELFCLASS64;
    k.e_ident[EI_DATA] = ELFDATA2LSB;
    k.e_ident[EI_VERSION] = EV_CURRENT;
    k.e_type = typ;
    k.e_machine = EM_X86_64;
    k.e_version = EV_CURRENT;
    k.e_ehsize = sizeof k;
    k.e_phoff = sizeof k;
    k.e_phentsize = sizeof(Elf64_Phdr);
    k.e_phnum = segmente;
    return k;
}

// Ein kleines 64-Bit-Programm dieses Rechners: Kopf, ein ladbares Segment,
// die Abschnitte NULL, .text, .bss und .shstrtab; auf Wunsch mit der Zahl der
// Abschnitte im ersten Abschnittskopf statt im Dateikopf.
static QByteArray KleinesProgramm(bool zahlImErstenKopf)
{
    const QByteArray namen("\0.text\0.bss\0.shstrtab\0", 22);
    const QByteArray code("\x31\xff\xb8\x3c\0\0\0\x0f\x05", 9);  // exit(0)
    Elf64_Ehdr k = Dateikopf(ET_EXEC, 1);
    const quint64 codeStelle = sizeof k + sizeof(Elf64_Phdr);
    const quint64 namenStelle = codeStelle + quint64(code.size());
    k.e_shoff = namenStelle + quint64(namen.size());
    k.e_shentsize = sizeof(Elf64_Shdr);
    k.e_shnum = zahlImErstenKopf ? 0 : 4;
    k.e_shstrndx = 3;
    k.e_entry = 0x400000 + codeStelle;
    Elf64_Phdr s {};
    s.p_type = PT_LOAD;
    s.p_flags = PF_R | PF_X;
    s.p_vaddr = s.p_paddr = 0x400000;
    s.p_filesz = s.p_memsz = k.e_shoff;
    s.p_align = 0x1000;
    Elf64_Shdr a[4] {};
    a[0].sh_size = zahlImErstenKopf ? 4 : 0;
    a[1] = { 1, SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR, k.e_entry, codeStelle, quint64(code.size()), 0, 0, 1, 0 };
    a[2] = { 7, SHT_NOBITS, SHF_ALLOC | SHF_WRITE, 0x600000, k.e_shoff, 4096, 0, 0, 8, 0 };
    a[3] = { 12, SHT_STRTAB, 0, 0, namenStelle, quint64(namen.size()), 0, 0, 1, 0 };
    return QByteArray(reinterpret_cast<const char*>(&k), sizeof k) + QByteArray(reinterpret_cast<const char*>(&s), sizeof s)
        + code + namen + QByteArray(reinterpret_cast<const char*>(a), sizeof a);
}

// Die Köpfe eines dynamisch gebundenen Programms, das an beliebiger Stelle
// geladen wird (ET_DYN), ohne Abschnitte: ein ladbares Segment über alles,
// der Name des Programmladers und ein dynamischer Teil, der eine Bibliothek
// und DF_1_PIE nennt. Der Ausgangspunkt für die Regeln, wann das System eine
// Datei als Programm startet; der Programmlader selbst fände darin nicht die
// Tabellen, die er braucht.
static QByteArray KleinesPie()
{
    const QByteArray lader("/lib64/ld-linux-x86-64.so.2\0", 28);
    const QByteArray code("\x31\xff\xb8\x3c\0\0\0\x0f\x05", 9); // exit(0)
    const Elf64_Dyn dynamik[3] { { DT_NEEDED, { 1 } }, { DT_FLAGS_1, { DF_1_PIE } }, { DT_NULL, { 0 } } };
    Elf64_Ehdr k = Dateikopf(ET_DYN, 3);
    const quint64 laderStelle = sizeof k + 3 * sizeof(Elf64_Phdr);
    const quint64 dynamikStelle = laderStelle + quint64(lader.size());
    const quint64 codeStelle = dynamikStelle + sizeof dynamik;
    const quint64 ende = codeStelle + quint64(code.size());
    k.e_entry = codeStelle;
    const Elf64_Phdr s[3] {
        { PT_LOAD, PF_R | PF_X, 0, 0, 0, ende, ende, 0x1000 },
        { PT_INTERP, PF_R, laderStelle, laderStelle, laderStelle, quint64(lader.size()), quint64(lader.size()), 1 },
        { PT_DYNAMIC, PF_R | PF_W, dynamikStelle, dynamikStelle, dynamikStelle, sizeof dynamik, sizeof dynamik, 8 },
    };
    return QByteArray(reinterpret_cast<const char*>(&k), sizeof k) + QByteArray(reinterpret_cast<const char*>(s), sizeof s)
        + lader + QByteArray(reinterpret_cast<const char*>(dynamik), sizeof dynamik) + code;
}

static void Schreiben(const QString& ordner, const QString& ziel, const QList<QByteArray>& dateien)
{
    QDir().mkpath(ordner + "/" + ziel);
    for (int i = 0; i < dateien.size(); ++i) {
        QFile f(QStringLiteral("%1/%2/saat%3").arg(ordner, ziel).arg(i));
        if (f.open(QIODevice::WriteOnly))
            f.write(dateien[i]);
    }
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QString ordner = QString::fromLocal8Bit(argv[1]);
    const QByteArray frames = Text23("TIT2", "Titel") + Frame23("COMM", QByteArray("\0eng\0Text", 9))
        + Frame23("POPM", QByteArray("a@b\0\xC4\0\0\0\x01", 9)) + Frame23("APIC", "\xFF\xFB\x90\x44");
    const QByteArray v24
        = Frame24("TIT2", QByteArray("\x03Titel", 6)) + Frame24("TPE1", Syncsafe(4) + "\x01\xFF\xFE\x41\0", 0x03);
    const QByteArray mpeg = MitXing(Mpeg(0xFFFB9444, 2000), 36, "Xing", 0x0F, 100);
    const QByteArray lyrics = Lyrics3v2(LyricsFeld("IND", "11") + LyricsFeld("LYR", "la") + LyricsFeld("INF", "x"));
    const QByteArray id3v1 = Id3v1("T", "I", "A", "2003", QByteArray(28, 'k') + QByteArray("\0\x05", 2), 17);
    const QByteArray ape = Ape({ { "REPLAYGAIN_TRACK_GAIN", "-6.50 dB" } }, true);
    // Das Flag der Entsynchronisation ohne sie: ein Bild mit FF D8 FF E0 und FF 00.
    const QByteArray jpegRoh = Bytes("\0image/jpeg\0\x03\0\xFF\xD8\xFF\xE0\0\x10JFIF\0\xFF\0\x01");

    Schreiben(ordner, "Mpeg",
        { mpeg, Id3v2(3, frames, 20) + Mpeg(0xFFF384C4, 600), MitXing(Mpeg(0xFFE314C4, 500), 13, "Info", 1, 9),
            Mpeg(0xFFFF1A00, 300) + id3v1 });
    Schreiben(ordner, "Id3v1", { id3v1, QByteArray(20, 'x') + id3v1 });
    Schreiben(ordner, "Id3v2",
        { Id3v2(3, frames, 30), Id3v2(4, v24, 10, 0x80), Id3v2(2, Frame22("TT2", QByteArray("\0T", 2)), 5),
            Id3v2(3, GroßEndian(6) + QByteArray(6, '\0') + Synchronisieren(frames), 10, 0xC0),
            Id3v2(4, v24, 0, 0x10) + "3DI\x04" + QByteArray(6, '\0'),
            Id3v2(4, Frame24("APIC", jpegRoh, 0x02) + Frame24("TIT2", Bytes("\x01\xFF\xFE\xFF\0")), 10, 0x80),
            Id3v2(3, Frame23("APIC", jpegRoh), 10, 0x80) });
    Schreiben(ordner, "Lyrics3",
        { QByteArray(50, 'a') + lyrics + id3v1, QByteArray(50, 'a') + lyrics, "LYRICSBEGINtext\r\nLYRICSEND" + id3v1,
            QByteArray(50, 'a') + lyrics + ape + id3v1, QByteArray(50, 'a') + ape + lyrics,
            "LYRICSBEGINeins LYRICSEND zwei LYRICSBEGIN dreiLYRICSEND" + ape });
    Schreiben(
        ordner, "Asf", { Asf({ AsfBeschreibung("Titel", "Autor", "Text"), AsfEigenschaften(123'000'000, 3000) }) });
    Schreiben(
        ordner, "Wav", { Wav(2, 44100, 16, 400), Wav(1, 8000, 8, 100, "JUNK" + KleinEndian(3, 4) + "abc" + char(0)) });
    Schreiben(ordner, "Indexdatei",
        { QByteArray("#TAG:kx102\r\n#OPT:SYNC=/musik,1,\r\n#OPT:VERWALTEN=mp3=1,110\r\n#OPT:EIGENTUEMER=Anna\r\n"
                     "#TERMIN:5//1/19|Notiz0") + "24.12.2003 10:00:00\r\n"
              + "#TAG:6//5//3/4////////////2//////////|/a.mp3M\xC3\xBCller255Titel-1\r\n"
              + "#TAG:6/////////////////////////////////////////5/1|/b.mp3a\r\xE2\x80\x8B\nb3\r\n",
            QByteArray("#TAG:kx101\r\n#TAG:18//5|C:\\Musik\\\xC4rzte.mp3\xC4rzte\r\n"),
            QByteArray("/alt/erste.mp3\n/alt/zweite.mp3\r/alt/dritte.mp3\r\n") });
    // Die zweite: eine Zeile, die nicht zu lesen ist, zwischen lesbaren; nur sie fällt weg.
    Schreiben(ordner, "Registry",
        { QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n\"Dateiname\"=\"/home/anna/a.kdx\"\n"
                     "\"Start\"=dword:000000c8\n@=\"Zeile\\nzwei \\\"x\\\" \\x01\"\n\"Bin\"=hex(2):41,00\n\n"
                     "[HKEY_CURRENT_USER\\Software\\Leer]\n"),
            QByteArray("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\tabulon]\n\"Dateiname\"=\"/home/anna/a.kdx\"\n"
                       "\"Start\"=dword:000000c8\n@=\"Zeile\\nzwei Xing\" \\x01\"\n\"Bin\"=hex(2):41,00\n\n"
                       "[HKEY_CURRENT_USER\\Software\\Leer]\n") });

    Schreiben(ordner, "CDDatei",
        { QByteArray("dorxcddb1\r\n# xmcd\r\n#\r\n# Track frame offsets:\r\n#   150\r\n#\r\nDISCID=04015202\r\n"
                     "DTITLE=Die \xC3\x84rzte / Album\r\nDYEAR=1999\r\nDGENRE=rock\r\nTTITLE0=Eins\r\n"
                     "TTITLE1=Zwei\\nmit Umbruch\r\nTTITLE1= fortgesetzt\r\nEXTD=YEAR: 1999 ID3G: 18\r\n"
                     "EXTD=x\\ny \\\\ z\r\nEXTT0=\r\nEXTT1=\r\nPLAYORDER=\r\n\r\n"),
            QByteArray("dorxcddb1\r\n210 jazz 0badcafe CD database entry follows\r\nDTITLE=A / B\r\nTTITLE5=f\r\n"
                       "ttitle7=h\rmit CR\r\nDYEAR=12345\r\nEXTD=ID3G: 200\r\n.\r\n") });
    Schreiben(ordner, "CDDBAntwort",
        { QByteArray("\x01" "200 rock 04015202 Interpret / Album\r\n"),
            QByteArray("\x02" "210 Found exact matches, list follows (until terminating `.')\r\n"
                       "rock 04015202 A / B\r\njazz 0badcafe C / D\r\n.\r\n"),
            QByteArray("\x01" "211 Found inexact matches\r\nblues 0BADCAFE E / F\r\n.\r\n"),
            QByteArray(1, '\0') + QByteArray("210 rock 04015202 CD database entry follows (until terminating `.')\r\n"
                       "DTITLE=A / B\r\nDGENRE=rock\r\nTTITLE0=x\r\nEXTD=YEAR: 1999 ID3G: 18\r\n.\r\n"),
            QByteArray(1, '\0') + QByteArray("202 No match for disc ID 04015202.\r\n"),
            QByteArray(1, '\0') + QByteArray("401 rock 04015202 No such CD entry in database.\r\n") });
    Schreiben(ordner, "Ineturl",
        { QByteArray("InetURLs110\r\n' Kommentar\r\n[MehrInfos]\r\n#Suche\r\nhttps://www.example.org/suche?q=%Suche%\r\n"
                     "#Zweite\r\nhttp://example.com/%SUCHE%/x\r\n\r\n[Einkaufen]\r\n#Laden\r\n"
                     "https://laden.example.net/?s=%suche%&t=1\r\n#\r\nmailto:a@example.org\r\n") });

    // Für Schreiber und Entferner: Dateien mit Audio und Tags, auch solche,
    // deren Köpfe mehr versprechen, als die Datei hält.
    const QByteArray audio = Mpeg(0xFFFB9044, 4 * 417);
    const QByteArray v24Rest = Frame24("TDRC", QByteArray("\0" "1999-05-03T10:20", 17))
        + Frame24("TPE2", QByteArray("\x03\xC3\x9C\0", 4)) + Frame24("TSOP", QByteArray("\0x", 2));
    const QList<QByteArray> mitTags { Id3v2(3, frames, 20) + audio + lyrics + id3v1, Id3v2(4, v24 + v24Rest, 30) + audio,
        Id3v2(4, v24, 0, 0x10) + "3DI\x04" + QByteArray(6, '\0') + audio + id3v1,
        Id3v2(3, frames, 20, 0x10) + audio, QByteArray(300, '\0') + Id3v2(3, frames, 5000).left(200) + audio,
        audio + "LYRICSBEGINtext\r\nLYRICSEND" + id3v1, audio,
        // Ein Block mit verdorbener Endmarke vor einem ID3v1-Block, in dessen
        // Kommentar "LYRICSEND" steht: keine Endmarke, der ID3v1-Block bleibt.
        Id3v2(3, frames, 20) + audio + QByteArray(lyrics).replace("LYRICS200", "INDICS200")
            + Id3v1("T", "I", "A", "2003", QByteArray(16, 'k') + "LYRICSENDk", 17),
        // Ein APE-Tag neben dem Block, davor oder dahinter; ein Block der
        // Version 1 mit beiden Marken im Text.
        audio + lyrics + ape + id3v1, audio + ape + lyrics, audio + ape + id3v1,
        audio + "LYRICSBEGINeins LYRICSEND zwei LYRICSBEGIN drei\r\nLYRICSEND" + id3v1 };
    // Ein Fund des ID3v2-Schreibers: ein v2.4-TIT2, als gepackt angesagt, ohne
    // Datenlänge und ohne zlib-Strom; der neue Titel kam nicht in die Datei.
    const QByteArray titelGepacktOhneLänge
        = QByteArray::fromHex("494433040000000000755449543200000006000803546974656c5450453100000008000300000004"
                              "01fffe41544452430000001100000a313939392d30352d30335431303a32305450453200000004"
                              "00005444524303c39c0054534f500000000200000078000060400003e569")
        + QByteArray(22, '\0') + QByteArray::fromHex("fffb9044") + QByteArray(365, '\0')
        + QByteArray::fromHex("32303020") + QByteArray(48, '\0') + QByteArray::fromHex("fffb9044")
        + QByteArray(353, '\0');
    // Ein v2.4-Tag mit Entsynchronisation im Kopf: ein Kapitel, dessen Titel
    // auch für sich entsynchronisiert ist, und ein Bild, gepackt ohne Datenlänge;
    // eines, das nur im Ganzen entsynchronisiert ist, mit "ÿ" in UTF-16BE.
    const QByteArray imGanzen = Id3v2(4,
        Frame24("CHAP", Synchronisieren(Bytes("k1\0") + GroßEndian(0) + GroßEndian(1000) + QByteArray(8, '\xFF')
                            + Frame24("TIT2", Bytes("\x02\0K\0\xFF\0 \0K")))) + Frame24("APIC", jpegRoh),
        20, 0x80) + audio;
    const QByteArray kapitel = Bytes("k1\0") + GroßEndian(0) + GroßEndian(1000) + QByteArray(8, '\xFF')
        + Frame24("TIT2", Synchronisieren(Bytes("\x01\xFF\xFEK\0")));
    const QByteArray kapitelUndGepackt
        = Id3v2(4,
              Frame24("CHAP", Synchronisieren(kapitel))
                  + Frame24("APIC", Synchronisieren(qCompress(Bytes("\0image/png\0\x03\0\xFF\xD8")).mid(4)), 0x08),
              20, 0x80)
        + audio;
    for (const char* ziel : { "SchreibenId3v1", "SchreibenId3v2", "SchreibenLyrics3", "EntfernenId3v1",
             "EntfernenId3v2", "EntfernenLyrics3" })
        Schreiben(ordner, QString::fromLatin1(ziel),
            ziel == QByteArrayView("SchreibenId3v2") ? mitTags + QList { titelGepacktOhneLänge, kapitelUndGepackt, imGanzen }
                                                     : mitTags);
    Schreiben(ordner, "Programm", { KleinesProgramm(false), KleinesProgramm(true), KleinesPie() });
    Schreiben(ordner, "Dateinamen",
        { "C:\\a.mp3C:\\b.wav", "D:\\My.Music\\x.y.mp3 and more.", "<file name=\"/m/a.flac\"/>\r\n/m/b.jpeg\n",
            QStringLiteral("/m/Музыка/C – D.opus\r\n").toUtf8() + "C:\\Caf\xE9.mp3Ab" });
    Schreiben(ordner, "Playlist",
        { "#EXTM3U\r\n#EXTINF:1,T\r\n/m/a.mp3\r\nMusik\\b.mp3\nx.mp\r",
            "[playlist]\nFile1=/m/a.mp3\nTitle1=A\nfile2=Lieder/b.mp3\nNumberOfEntries=2\n" });
    Schreiben(ordner, "Dateiliste",
        { "file:///m/a%20b.mp3\r\nfile:///m/%D0%9C.mp3\r\n", "# Kommentar\r\nhttps://x.invalid/a\r\nfile://localhost/m/c",
            "file://rechner/m/d.mp3\r\nfile:///m/e%00f.mp3\r\n" });
    return 0;
}
