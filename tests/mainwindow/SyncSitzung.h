#pragma once
// Drei Lieder in einem Synchronisationsordner, und das Hauptfenster über
// ihrer Indexdatei, wie die Tests des Hauptfensters es einrichten, die
// prüfen, was während eines Speicherns, Ladens oder Befehls geschieht.
#include "common/Einstellungen.h"
#include "common/IndexOptionen.h"
#include "formats/MedienBau.h"
#include "index/IndexLaden.h"
#include "index/IndexSpeichern.h"
#include "mainwindow/frmMain.h"
#include "platform/Feld.h"
#include "support/Bedienung.h"
#include "support/FalscheLaufwerke.h"
#include "support/HinzufuegenUmgebung.h"
#include "support/TestUmgebung.h"

#include <QString>
#include <QStringList>
#include <QtTest>

#include <functional>
#include <tuple>
#include <utility>

// Drei Lieder im Ordner "sync" des Tests, im Index, wie ein Hinzufügen sie
// brachte, und daneben ein neues, das erst eine Synchronisation in den Index
// bringt: der Ordner ist der einzige Synchronisationsordner des Index, ohne
// Unterordner und ohne Zielordner. Gibt die drei Lieder und das neue.
inline std::pair<QStringList, QString> SyncLiederAnlegen(TestUmgebung& t)
{
    QStringList lieder;
    for (int i = 1; i <= 3; ++i) {
        lieder << t.datei(QStringLiteral("sync/Band - Lied %1.mp3").arg(i), bau::Mpeg(0xFFFB9044, 4180));
        ImIndex(t.p, lieder.last());
    }
    const QString neu = t.datei(QStringLiteral("sync/neu.mp3"), bau::Mpeg(0xFFFB9044, 4180));
    IndexOptionen& o = t.p.indexOptionen;
    o.SyncKeine = 0;
    o.SyncOrdner = Feld<QString> { t.pfad(QStringLiteral("sync")) };
    o.SyncUnterordner = Feld<qint16> { 0 };
    o.SyncZielordner = Feld<QString> { QString() };
    return { lieder, neu };
}

// Das gezeigte Hauptfenster über der Indexdatei "musik.kdx" im Ordner des
// Tests, auf einem festen Laufwerk; gespeichert und beendet wird ohne Frage.
struct SyncSitzung {
    SyncSitzung()
    {
        laufwerke.hinzufügen(QStringLiteral("/"), FalscheLaufwerke::Art::Fest);
        HinzufügenEinrichten(t, QStringLiteral("000"));
        EinstellungenZustand& e = t.p.einstellungen;
        e.intEinstellungenDateiAutomatischSpeichern = 1;
        e.intEinstellungenBeendenReaktion = 2;
        e.strEinstellungenDateiname = pfad;
        t.p.wechselmedien.laufwerke = &laufwerke;
        haupt.show();
        ModalNotausgang(&haupt);
    }

    // Die Lieder (SyncLiederAnlegen) in der Indexdatei, geladen wie beim
    // Start; vorDemSpeichern bringt, was die Datei außerdem halten soll.
    void liederLaden(const std::function<void()>& vorDemSpeichern = {})
    {
        std::tie(lieder, neu) = SyncLiederAnlegen(t);
        if (vorDemSpeichern)
            vorDemSpeichern();
        t.p.index.IndexGeladen = true;
        QCOMPARE(DateiSpeichern(t.p, haupt.anbindung, pfad, false), SpeicherErgebnis::Gespeichert);
        QVERIFY(StandardDateiLaden(t.p, haupt.anbindung, false));
        QCOMPARE(IndexPfadListe(t.p), lieder);
        QVERIFY(!t.p.index.IndexGeändert);
    }

    FalscheLaufwerke laufwerke;
    TestUmgebung t;
    const QString pfad = t.pfad(QStringLiteral("musik.kdx"));
    frmMain haupt { t.p };
    QStringList lieder;
    QString neu;
};
