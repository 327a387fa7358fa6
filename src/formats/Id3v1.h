#pragma once
// Der ID3v1-Block (ID3v1 und ID3v1.1): die letzten 128 Bytes einer MPEG-Audiodatei.
#include "common/IndexEintrag.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class Bytequelle;

// Die letzten 128 Bytes, wenn sie mit "TAG" beginnen (genau so geschrieben);
// sonst leer, auch bei einer fehlenden, kürzeren oder unlesbaren Datei.
QByteArray Mp3tagLesenStr(Bytequelle& quelle);
QByteArray Mp3tagLesenStr(const QString& pfad);

// Übernimmt einen Block aus Mp3tagLesenStr in den Eintrag; ein leerer Block
// leert den ID3v1-Teil. Zeilenumbrüche im Kommentar bleiben nur mit
// kommentarZeilenumbrücheBehalten.
void Mp3TAGLesenV1(IndexEintrag& eintrag, QByteArrayView block, bool kommentarZeilenumbrücheBehalten);
