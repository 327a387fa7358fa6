#pragma once
// Wechselmedien und die Verfügbarkeit der Dateien (modFunktionen).
//
// Das "Laufwerk" eines Pfades ist der Einhängepunkt, der ihn hält; ein Medium,
// das nicht eingehängt ist, kennt man an seinem Platz unter /media/<benutzer>/,
// /run/media/<benutzer>/ oder /mnt/. Eine Audio-CD hat unter Linux kein
// Dateisystem: ihr Laufwerk ist das Gerät ("/dev/sr0"), ihre Tracks sind die
// gedachten Dateien "/dev/sr0/Track01.cda" … aus dem Inhaltsverzeichnis.
//
// Die MediumKennung ist die Datenträgerbezeichnung; bei einer Audio-CD, wenn
// gewünscht, dazu ein Leerzeichen und die CDDB-Kennung der zuletzt
// untersuchten CD. Sie wird genau verglichen, Laufwerkstexte ebenso.
#include "cdonline/Ccd.h"
#include "platform/Laufwerke.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class Programm;
class QWidget;

// Die Laufwerke des Systems, wie die Wechselmedien sie brauchen.
class LaufwerkDienst {
public:
    virtual ~LaufwerkDienst() = default;
    // Ordnet einen absoluten Pfad ein: Einhängepunkt (oder Platz eines nicht
    // eingelegten Mediums), Art, Bezeichnung, bereit = eingehängt und lesbar.
    virtual LaufwerkInfo Einordnen(const QString& pfad) = 0;
    // Der Ordner, in dem das Gerät ("/dev/sr0") eingehängt ist; leer, wenn
    // es nicht eingehängt ist.
    virtual QString Einhängeort(const QString& gerät) = 0;
    // Ein Dienst, der für einen Durchgang aus einem Stand antwortet (die
    // Einhängetabelle einmal gelesen); nullptr: dieser Dienst selbst.
    virtual std::unique_ptr<LaufwerkDienst> Stand() { return nullptr; }
};

// Die Laufwerke des laufenden Systems (Einhängetabelle und /sys).
LaufwerkDienst& EchteLaufwerke();

// Was die Laufwerke während eines Durchgangs über viele Dateien geantwortet
// haben: die Einhängetabelle wird so einmal je Durchgang gelesen statt je
// Datei. Ein Medium, das währenddessen kommt oder geht, sieht erst der nächste
// Durchgang, oder die Frage nach einem Medium: die liest bei jedem Blick neu,
// und der Durchgang fährt nach ihr mit einem neuen Puffer fort.
struct LaufwerkPuffer {
    // Der Stand des Dienstes, beim ersten Einordnen angelegt.
    std::unique_ptr<LaufwerkDienst> stand;
    bool standAngelegt = false;
    // Antworten je Laufwerkstext, wie gefragt.
    QHash<QString, LaufwerkInfo> einordnung;
    // Das Laufwerk der gewöhnlichen Dateien eines Ordnertexts und die
    // Einhängung, auf der sie lagen.
    struct Ordner {
        quint64 einhängung = 0;
        QString laufwerk;
    };
    QHash<QString, Ordner> ordner;
    // Das Laufwerk fehlender Dateien je Ordnertext.
    QHash<QString, QString> fehlend;
    // Die Datei, die DateiExistiertImDurchgang oder DateiNichtVerfügbarPrüfen
    // zuletzt gewöhnlich fand.
    struct Gesehen {
        QString pfad;
        quint64 einhängung = 0;
    };
    std::optional<Gesehen> zuletztGesehen;
};

struct WechselmedienZustand {
    QString LetztesLaufwerk;
    QString LetzteMediumKennung;
    QString LetzteCDKennung;
    QString NichtVerfügbarPfad;
    QString NichtVerfügbarKennung;
    qint16 NichtVerfügbarWahl = 0;  // 0 gefunden, 1 überspringen, 2 abbrechen, 3 alle überspringen
    qint16 NichtVerfügbarAlleÜberspringen = 0;

    // Was IstWechselmedium zuletzt gefragt und geantwortet hat, und mit
    // welcher Einstellung NichtVerfügbarNetzwerkIstWechselmedium.
    QString IstWechselmediumWurzel;
    qint16 IstWechselmediumAntwort = 0;
    std::optional<qint16> IstWechselmediumNetzwerk;

    LaufwerkDienst* laufwerke = &EchteLaufwerke();
    std::optional<LaufwerkPuffer> puffer;  // nur während eines Durchgangs
    CdGerät* cdGerät = &EchtesCdGerät();
    // Zeigt den Warte-Dialog mit diesem Text modal und kehrt zurück, wenn er
    // sich schließt; seine Antwort steht dann in NichtVerfügbarWahl. Die
    // Fenster setzen ihn ein (DateiNichtVerfügbarEinrichten).
    std::function<void(const QString& text)> WarteDialog;
    bool WarteDialogOffen = false;  // er wartet gerade (modal, mit laufendem Zeitgeber)
};

// Hält den LaufwerkPuffer, solange es lebt; ineinander gilt der äußere.
class LaufwerkeEinmalLesen {
public:
    explicit LaufwerkeEinmalLesen(Programm& p);
    ~LaufwerkeEinmalLesen();
    LaufwerkeEinmalLesen(const LaufwerkeEinmalLesen&) = delete;
    LaufwerkeEinmalLesen& operator=(const LaufwerkeEinmalLesen&) = delete;

private:
    WechselmedienZustand& w;
    bool eigener;
};

// Das Laufwerk eines Pfades; "" für einen Pfad, den kein Laufwerk hält
// (leer, relativ). Für eine Track-Datei einer Audio-CD ihr Gerät.
QString LaufwerkVonPfad(Programm& p, const QString& pfad);

// Der Ordner, in dem das Gerät ("/dev/sr0") eingehängt ist; leer, wenn es
// nicht eingehängt ist. Im Durchgang aus dessen Stand.
QString EinhängeortVonGerät(Programm& p, const QString& gerät);

// DateiExistiert für eine Datei, nach deren Laufwerk gleich gefragt wird: im
// Durchgang merkt sich der eine Blick auf sie, was LaufwerkVonPfad braucht.
bool DateiExistiertImDurchgang(Programm& p, const QString& pfad);

// 1 = Wechselmedium (Wechsellaufwerk, CD-ROM; Netzlaufwerk nach der
// Einstellung NichtVerfügbarNetzwerkIstWechselmedium), sonst 0.
qint16 IstWechselmedium(Programm& p, const QString& wurzel);
// 0 unbestimmt, 1 kein solches Laufwerk, 2 Wechsellaufwerk, 3 fest,
// 4 Netzlaufwerk, 5 CD-ROM. Unter Linux gibt es keine RAM-Disk (6).
qint16 LaufwerkTyp(Programm& p, const QString& wurzel);
// -1, wenn das Laufwerk eingehängt und lesbar ist (eine Audio-CD: ihr
// Inhaltsverzeichnis lesbar), sonst 0.
qint16 LaufwerkBereit(Programm& p, const QString& laufwerk);
// -1, wenn das Laufwerk eine Audio-CD hält (bereit, CD-ROM, "Track01.cda" da).
qint16 LaufwerkIstAudioCD(Programm& p, const QString& laufwerk);
QString MediumKennungLesen(Programm& p, const QString& laufwerk, bool mitDiscId);
void WechselmediumVergleichenStarten(Programm& p, const QString& laufwerk);
// -1, wenn das Laufwerk das erwartete Medium hält; gefunden: seine Kennung.
qint16 WechselmediumVergleichen(Programm& p, const QString& laufwerk, const QString& erwartet, QString& gefunden);
// Ob ein Vorgang einen Eintrag bearbeitet, dessen Datei vielleicht nicht da ist.
enum class NichtVerfügbarAntwort : qint16 { Weiter = 0, Überspringen = 1, Abbrechen = 2 };
// vorhanden (wenn gesetzt) erfährt, ob die Datei da war, wenn ohne Frage
// entschieden wurde; nach einer Frage bleibt es leer. Eine Datei auf dem
// Platz eines Mediums, das nicht eingehängt ist, ist nicht da, was immer
// sein leerer Ordner hält.
NichtVerfügbarAntwort DateiNichtVerfügbarPrüfen(Programm& p, qint32 eintrag, bool überspringenWennNichtWechsel,
                                                std::optional<bool>* vorhanden = nullptr);

// Der Text für lblText des Warte-Dialogs.
QString NichtVerfügbarText(const QString& pfad, const QString& laufwerk, const QString& kennung);
// Ein Durchgang von tmrDateiSuchen: untersucht das Laufwerk von
// NichtVerfügbarPfad neu; true (und NichtVerfügbarWahl = 0), wenn die Datei
// auf dem erwarteten Medium da ist. Die Kennung des Mediums im Laufwerk steht
// danach in LetzteMediumKennung.
bool NichtVerfügbarDateiSuchen(Programm& p);
// Was der Warte-Dialog als aktuellen Datenträger nennt, nach der letzten
// Untersuchung (LetztesLaufwerk): die Kennung des Mediums im Laufwerk, ohne
// Bezeichnung das Laufwerk, in dem es eingehängt ist; leer, wenn keins darin ist.
QString AktuellerDatenträger(Programm& p);

// Die Namen der Track-Dateien ("Track01.cda" …), wenn ordner das Laufwerk
// einer Audio-CD ist; sonst nullopt.
std::optional<QStringList> AudioCDOrdnerLesen(Programm& p, const QString& ordner);
// Ist pfad eine Track-Datei ("/dev/sr0/Track03.cda") eines Audio-Tracks der
// CD im Laufwerk?
bool AudioCDTrackExistiert(Programm& p, const QString& pfad);
// DateiExistiert, für Track-Dateien AudioCDTrackExistiert.
bool DateiOderTrackExistiert(Programm& p, const QString& pfad);

// Setzt den Warte-Dialog der Fenster ein; hauptfenster ist sein Besitzer,
// wenn kein anderes Fenster modal offen ist. Steht in der Fenster-Bibliothek
// (frmDateiNichtVerfuegbar.cpp); der Kern ruft es nie.
void DateiNichtVerfügbarEinrichten(Programm& p, QWidget* hauptfenster);
