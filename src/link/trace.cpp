/*
 * Turns a panel frame into readable text, one line per byte, and feeds it to a trace sink.
 * StampLines lays out the dump: a direction header, the labelled bytes, then the checksum, the end
 * byte and a byte count. A mask of DATA offsets decides which values become asterisks, and stamp
 * hands the finished lines to the sink in order.
 */
#include "link/trace.h"

#include "link/frame.h"

namespace lnk {

TraceMask DefaultTraceMask(int step, int /*part*/, bool received)
{
    // A new bitset is all zeros, which hides nothing; set() turns on all 128 offsets. A step 0
    // reply therefore gets the empty mask.
    TraceMask mask;
    if ((step == 0 && !received) || step == 28) mask.set();
    return mask;
}

namespace {

QString Hex2(unsigned value)
{
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString ByteLine(const QString &label, int index, uint8_t byte, bool masked)
{
    // The label ends in an open bracket, which is closed here after the index.
    QString line = label + QString::number(index) + QStringLiteral("]   ") + QStringLiteral("Hex:  ");
    line += masked ? QStringLiteral("**") : Hex2(byte);
    line += QStringLiteral("       Dec:  ");
    line += masked ? QStringLiteral("**") : QString::number(byte);
    line += index == 0 ? QStringLiteral("         ascii: ") : QStringLiteral("         asci: ");
    line += masked ? QChar(u'*') : QChar(static_cast<char16_t>(byte));
    return line;
}

QString LabelOf(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("STX:                Array[");
    case 1:
        return QStringLiteral("ADDRESS:       Array[");
    case 2:
        return QStringLiteral("DATALENGTH: Array[");
    case 3:
        return QStringLiteral("COMMAND1:   Array[");
    case 4:
        return QStringLiteral("COMMAND2:   Array[");
    default:
        return QStringLiteral("DATA:              Array[");
    }
}

} // namespace

QStringList StampLines(std::span<const uint8_t> frame, int colore, const TraceMask &mask)
{
    QStringList lines;
    const int len = static_cast<int>(frame.size());
    if (len <= 0) {
        lines << QStringLiteral("---------- No byte receive ------------");
        return lines;
    }
    if (colore == kStampTx)
        lines << QStringLiteral("------------------------------- TX ----------------------------------");
    else if (colore == kStampRx)
        lines << QStringLiteral("------------------------------- RX ----------------------------------");
    bool anyMasked = false;
    // The last two bytes get labels of their own below: a frame of 8 bytes prints indexes 0 to 5
    // here, then 6 as checksum and 7 as end byte.
    for (int i = 0; i <= len - 3; ++i) {
        // Negative for the bytes before DATA, which are therefore never masked. The upper bound is
        // tested too because bitset::test throws past its size.
        const int dataIndex = i - kOffData;
        const bool masked =
            dataIndex >= 0 && dataIndex < static_cast<int>(mask.size()) && mask.test(dataIndex);
        anyMasked = anyMasked || masked;
        lines << ByteLine(LabelOf(i), i, frame[i], masked);
    }
    // A run of a single byte has no checksum place. The checksum of a frame with secret bytes is a
    // sum over the secret, so it is masked with them.
    if (len >= 2)
        lines << ByteLine(QStringLiteral("CHKSUM:         Array["), len - 2, frame[len - 2], anyMasked);
    lines << ByteLine(QStringLiteral("ENDTX:            Array["), len - 1, frame[len - 1], false);
    lines << QStringLiteral("------  byte: ") + QString::number(len) + QStringLiteral("--------");
    return lines;
}

void stamp(TraceSink &sink, std::span<const uint8_t> frame, int colore, const TraceMask &mask)
{
    // An empty frame still adds its one line, but does not bring the window up.
    if (!frame.empty()) sink.ShowTrace();
    for (const QString &line : StampLines(frame, colore, mask))
        sink.AddTraceLine(line);
}

QString ChecksumLine(uint8_t checksum, bool masked)
{
    return QStringLiteral("CHKSUM Calcolato: ") + (masked ? QStringLiteral("**") : Hex2(checksum));
}

} // namespace lnk
