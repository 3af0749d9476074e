/*
 * Turns one media library item into the labelled text lines that describe it, in an order chosen
 * by its node kind. LinesOf fetches the attributes, sends size, year, duration and dimension
 * through their own formatters and puts a UI text label before each value. The functions keep no
 * state; the caller's locale decides how numbers are written and how dates are read.
 */
#include "media/MediaItemLines.h"

#include "app/UiText.h"
#include "media/MediaNodes.h"

#include <QDate>
#include <cmath>

namespace MediaItemLines {

namespace {

QString mediaItemLine(int label, const QString& value)
{
    return AppInit::UIText(label) + ' ' + value;
}

// Tries ISO on the first ten characters, so that a time after the date does no harm, then the
// locale's short format and dd.MM.yyyy on the whole trimmed text. Text that fits none gives an
// empty year.
QString mediaItemYear(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QDate date = QDate::fromString(trimmed.left(10), Qt::ISODate);
    if (!date.isValid())
        date = locale.toDate(trimmed, QLocale::ShortFormat);
    if (!date.isValid())
        date = QDate::fromString(trimmed, QStringLiteral("dd.MM.yyyy"));
    return date.isValid() ? QString::number(date.year()) : QString();
}

} // namespace

// Text that is no number gives the bare label, without the unit. Fractions, and integers too large
// for qint64, take the floating-point path.
QString SizeLine(const QString& fileSize, const QLocale& locale)
{
    bool whole = false;
    const qint64 wholeBytes = fileSize.toLongLong(&whole);
    bool ok = whole;
    const double bytes = whole ? double(wholeBytes) : fileSize.toDouble(&ok);
    if (!ok)
        return AppInit::UIText(1151);
    // Hundredths of a million, a tie to the even neighbour: a whole number of bytes is rounded
    // in decimal (2,135,000 bytes are 2.14), anything else by the default rounding mode.
    double hundredths = std::nearbyint(bytes / 10000.0);
    if (whole) {
        const qint64 quotient = wholeBytes / 10000;
        const qint64 rest = wholeBytes % 10000;
        // An exact half goes up only from an odd quotient: 2,135,000 gives 213 rest 5000, so 214,
        // while 2,125,000 stays at 212.
        hundredths = double(quotient + ((rest > 5000 || (rest == 5000 && quotient % 2 != 0)) ? 1 : 0));
    }
    QString number = locale.toString(hundredths / 100.0, 'f', 2);
    const QString point = locale.decimalPoint();
    // Two decimals are always written, so this stops at the decimal point at the latest: "2.50"
    // becomes "2.5", and "10.00" becomes "10." and then "10", its own zero kept.
    while (number.endsWith('0'))
        number.chop(1);
    if (number.endsWith(point))
        number.chop(point.size());
    return mediaItemLine(1151, number + QStringLiteral(" MB"));
}

QString Dimension(const QString& width, const QString& height)
{
    // Empty only when both are blank; a width of 640 alone gives "640x".
    if (QString(width + height).trimmed().isEmpty())
        return {};
    return width + 'x' + height;
}

QString Duration(const QString& durationString)
{
    return durationString == QLatin1String("00:00") ? QString() : durationString;
}

// Goes by the item's own media type, not the node kind given to LinesOf, so an audio node whose
// item has another type can show an empty year.
QString GetMediaYear(const MediaLibraryItem& item, const QLocale& locale)
{
    const QString type = item.getItemInfoByAtom(MediaAttributes::MediaType);
    if (type == QLatin1String("audio") || type == QLatin1String("video"))
        return mediaItemYear(item.getItemInfoByAtom(MediaAttributes::ReleaseDate), locale);
    if (type == QLatin1String("photo"))
        return mediaItemYear(item.getItemInfoByAtom(MediaAttributes::RecordingTime).left(10), locale);
    return {};
}

// A missing value keeps its line, with the label alone or with its unit, so each kind has a fixed
// number of lines; an unlisted kind gives none.
QStringList LinesOf(const MediaLibraryItem& item, int kind, const QLocale& locale)
{
    using namespace MediaAttributes;
    const auto info = [&](Atom atom) { return item.getItemInfoByAtom(atom); };
    const QString size = SizeLine(info(FileSize), locale);
    const QString fileType = mediaItemLine(1152, info(FileType));
    const QString url = mediaItemLine(1159, item.sourceURL);
    const QString duration = mediaItemLine(1150, Duration(item.durationString));
    const QString dimension = Dimension(info(VideoWidth), info(VideoHeight));
    switch (kind) {
    case mntAudioIt:
        return {mediaItemLine(1148, info(Author)),
                mediaItemLine(1149, info(Album)),
                mediaItemLine(1164, info(Genre)),
                mediaItemLine(1188, GetMediaYear(item, locale)),
                duration,
                mediaItemLine(1153, info(BitRate) + QStringLiteral(" Bit/s")),
                size,
                fileType,
                url};
    case mntVideoIt:
        return {mediaItemLine(1164, info(Genre)),
                mediaItemLine(1191, info(Director)),
                mediaItemLine(1188, GetMediaYear(item, locale)),
                mediaItemLine(1170, dimension),
                duration,
                size,
                fileType,
                url};
    case mntPhotoIt:
        return {mediaItemLine(1184, info(Category)),
                mediaItemLine(1178, info(RecordingTime)),
                mediaItemLine(1177, dimension),
                size,
                fileType,
                url};
    case mntNotDefined:
        return {mediaItemLine(1164, info(Genre)), duration, size, fileType, url};
    default:
        return {};
    }
}

} // namespace MediaItemLines
