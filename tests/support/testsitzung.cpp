// Ein kleiner Sitzungsverwalter (XSMP über ICE) für die Tests des Abmeldens:
// er nimmt ein Programm an, schickt ihm auf Befehl "speichere dich" für ein
// Herunterfahren und sagt auf seiner Ausgabe, was das Programm ihm
// antwortet. Kein Test, ein Werkzeug der Tests.
//
// Erste Zeile der Ausgabe: "SESSION_MANAGER=<Adresse>" (nur der lokale
// Sockel, kein TCP). Befehle auf der Eingabe, je eine Zeile:
//   sichern <keine|fehler|alle> <Datei> <Abzug>
//       SaveYourself (beide Arten, Herunterfahren) mit dieser Erlaubnis zu
//       fragen. Sobald das Programm "fertig" meldet, kommen die Bytes der
//       Datei, wie sie in diesem Augenblick sind, nach Abzug.
//   abbrechen    ShutdownCancelled: das Herunterfahren findet nicht statt.
// Ausgabe: "angemeldet", "frage-erbeten <normal|fehler>" (wird sogleich
// gewährt), "frage-fertig <0|1>" (1: das Programm bricht das Herunterfahren
// ab), "zweite-runde-erbeten" (wird sogleich begonnen), "fertig <0|1>"
// (1: gespeichert), "abgebrochen", "getrennt". Endet, wenn die Eingabe endet.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Aus libICE: lässt einen Transport nicht lauschen. So entsteht kein
// TCP-Sockel, nur der lokale.
extern "C" int _IceTransNoListen(const char* protocol);

namespace {

SmsConn verbindung = nullptr;
IceConn iceVerbindung = nullptr;
std::string datei, abzug;

void Sagen(const std::string& zeile)
{
    std::printf("%s\n", zeile.c_str());
    std::fflush(stdout);
}

Bool JedenAnnehmen(char*)
{
    return True;
}

void AbzugMachen()
{
    std::ifstream ein(datei, std::ios::binary);
    std::ofstream aus(abzug, std::ios::binary | std::ios::trunc);
    aus << ein.rdbuf();
}

Status Anmelden(SmsConn c, SmPointer, char* vorige)
{
    char* id = SmsGenerateClientID(c);
    SmsRegisterClientReply(c, id);
    std::free(id);
    std::free(vorige);
    Sagen("angemeldet");
    return 1;
}

void FrageErbeten(SmsConn c, SmPointer, int art)
{
    Sagen(std::string("frage-erbeten ") + (art == SmDialogError ? "fehler" : "normal"));
    SmsInteract(c);
}

void FrageFertig(SmsConn, SmPointer, Bool abbrechen)
{
    Sagen(std::string("frage-fertig ") + (abbrechen ? "1" : "0"));
}

void SpeichernErbeten(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void ZweiteRundeErbeten(SmsConn c, SmPointer)
{
    Sagen("zweite-runde-erbeten");
    SmsSaveYourselfPhase2(c);
}

void Fertig(SmsConn, SmPointer, Bool gespeichert)
{
    if (!datei.empty())
        AbzugMachen();
    Sagen(std::string("fertig ") + (gespeichert ? "1" : "0"));
}

// Das Programm ist fort (es schloss die Verbindung, oder sie brach ab).
void Schließen()
{
    if (verbindung)
        SmsCleanUp(verbindung);
    IceSetShutdownNegotiation(iceVerbindung, False);
    IceCloseConnection(iceVerbindung);
    verbindung = nullptr;
    iceVerbindung = nullptr;
    Sagen("getrennt");
}

void Trennen(SmsConn, SmPointer, int anzahl, char** gründe)
{
    SmFreeReasons(anzahl, gründe);
    Schließen();
}

void EigenschaftenSetzen(SmsConn, SmPointer, int anzahl, SmProp** eigenschaften)
{
    for (int i = 0; i < anzahl; ++i)
        SmFreeProperty(eigenschaften[i]);
    std::free(eigenschaften);
}

void EigenschaftenLöschen(SmsConn, SmPointer, int anzahl, char** namen)
{
    for (int i = 0; i < anzahl; ++i)
        std::free(namen[i]);
    std::free(namen);
}

void EigenschaftenGeben(SmsConn c, SmPointer)
{
    SmsReturnProperties(c, 0, nullptr);
}

Status NeuesProgramm(SmsConn c, SmPointer, unsigned long* maske, SmsCallbacks* r, char** grund)
{
    if (verbindung) {
        *grund = strdup("nur ein Programm");
        return 0;
    }
    verbindung = c;
    iceVerbindung = SmsGetIceConnection(c);
    *maske = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
        | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
        | SmsGetPropertiesProcMask;
    r->register_client.callback = Anmelden;
    r->interact_request.callback = FrageErbeten;
    r->interact_done.callback = FrageFertig;
    r->save_yourself_request.callback = SpeichernErbeten;
    r->save_yourself_phase2_request.callback = ZweiteRundeErbeten;
    r->save_yourself_done.callback = Fertig;
    r->close_connection.callback = Trennen;
    r->set_properties.callback = EigenschaftenSetzen;
    r->delete_properties.callback = EigenschaftenLöschen;
    r->get_properties.callback = EigenschaftenGeben;
    return 1;
}

void Befehl(const std::string& zeile)
{
    std::istringstream ein(zeile);
    std::string wort;
    ein >> wort;
    if (!verbindung) {
        Sagen("kein-programm");
        return;
    }
    if (wort == "sichern") {
        std::string stil;
        ein >> stil >> datei >> abzug;
        const int art = stil == "alle" ? SmInteractStyleAny : stil == "fehler" ? SmInteractStyleErrors : SmInteractStyleNone;
        SmsSaveYourself(verbindung, SmSaveBoth, True, art, False);
    } else if (wort == "abbrechen") {
        SmsShutdownCancelled(verbindung);
        Sagen("abgebrochen");
    }
}

} // namespace

int main()
{
    char fehler[256] = {};
    if (!SmsInitialize("tabulon-test", "1.0", NeuesProgramm, nullptr, JedenAnnehmen, sizeof fehler, fehler)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", fehler);
        return 1;
    }
    for (const char* transport : { "tcp", "inet", "inet6" })
        _IceTransNoListen(transport);
    int anzahl = 0;
    IceListenObj* lauscher = nullptr;
    if (!IceListenForConnections(&anzahl, &lauscher, sizeof fehler, fehler)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", fehler);
        return 1;
    }
    std::string adresse;
    for (int i = 0; i < anzahl; ++i) {
        IceSetHostBasedAuthProc(lauscher[i], JedenAnnehmen);
        char* s = IceGetListenConnectionString(lauscher[i]);
        if (adresse.empty() && std::strncmp(s, "local/", 6) == 0)
            adresse = s;
        std::free(s);
    }
    if (adresse.empty()) {
        std::fprintf(stderr, "kein lokaler Sockel\n");
        return 1;
    }
    Sagen("SESSION_MANAGER=" + adresse);

    std::string eingabe;
    for (;;) {
        std::vector<pollfd> fds { { 0, POLLIN, 0 } };
        for (int i = 0; i < anzahl; ++i)
            fds.push_back({ IceGetListenConnectionNumber(lauscher[i]), POLLIN, 0 });
        if (iceVerbindung)
            fds.push_back({ IceConnectionNumber(iceVerbindung), POLLIN, 0 });
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents) {
            char puffer[512];
            const ssize_t n = ::read(0, puffer, sizeof puffer);
            if (n <= 0)
                break;
            eingabe.append(puffer, std::size_t(n));
            for (std::size_t ende; (ende = eingabe.find('\n')) != std::string::npos;) {
                Befehl(eingabe.substr(0, ende));
                eingabe.erase(0, ende + 1);
            }
        }
        for (int i = 0; i < anzahl; ++i) {
            if (!(fds[std::size_t(i) + 1].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            IceConn neu = IceAcceptConnection(lauscher[i], &status);
            // Den Aufbau der Verbindung (ICE, dann XSMP) erledigen die
            // Nachrichten; bis das Programm sich meldet, ist sie die offene.
            if (neu && !iceVerbindung)
                iceVerbindung = neu;
        }
        if (iceVerbindung && fds.size() > std::size_t(anzahl) + 1 && fds.back().revents) {
            if (IceProcessMessages(iceVerbindung, nullptr, nullptr) == IceProcessMessagesIOError)
                Schließen();
        }
    }
    IceFreeListenObjs(anzahl, lauscher);
    return 0;
}
