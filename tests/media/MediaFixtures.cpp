/*
 * Builds tiny sound and picture files on disk, byte by byte for the sound formats and through
 * QImage for JPEG. The sound writers assemble a whole file in memory and pass it to one shared
 * helper, which replaces what was at the path. Tagging sound is a separate step that needs an
 * existing file, while the JPEG writer adds its own metadata in the same call.
 */
#include "MediaFixtures.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

#include <exiv2/exiv2.hpp>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

namespace MediaFixtures {

namespace {

void writeFixtureBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// T sets the width of the field, so callers name it: a bare 1 would deduce int and append four
// bytes instead of two.
template <typename T> void appendLittleEndian(QByteArray& bytes, T value)
{
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

} // namespace

void WriteWav(const QString& path, int seconds)
{
    constexpr quint32 rate = 8000;
    const quint32 dataBytes = rate * 2 * quint32(seconds);
    QByteArray bytes("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. One second gives 16036.
    appendLittleEndian<quint32>(bytes, 36 + dataBytes);
    bytes.append("WAVEfmt ");
    appendLittleEndian<quint32>(bytes, 16);
    appendLittleEndian<quint16>(bytes, 1); // PCM
    appendLittleEndian<quint16>(bytes, 1); // mono
    appendLittleEndian<quint32>(bytes, rate);
    appendLittleEndian<quint32>(bytes, rate * 2);
    appendLittleEndian<quint16>(bytes, 2);
    appendLittleEndian<quint16>(bytes, 16);
    bytes.append("data");
    appendLittleEndian<quint32>(bytes, dataBytes);
    bytes.append(QByteArray(int(dataBytes), '\0'));
    writeFixtureBytes(path, bytes);
}

void WriteMp3(const QString& path, int seconds)
{
    // 144 * 128000 / 44100 bytes a frame of 1152 samples, no padding.
    constexpr int frameBytes = 417;
    // Rounds up so the sound is never shorter than asked: one second needs 38.3 frames and gets
    // 39.
    const int frames = (seconds * 44100 + 1151) / 1152;
    QByteArray frame(frameBytes, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB); // MPEG-1, layer III, no CRC
    frame[2] = char(0x90); // 128 kbit/s, 44.1 kHz
    frame[3] = char(0xC0); // mono
    writeFixtureBytes(path, frame.repeated(frames));
}

void WriteFlac(const QString& path, int seconds)
{
    constexpr quint64 rate = 44100;
    QByteArray bytes("fLaC");
    bytes.append(char(0x80)); // the last metadata block: stream info, 34 bytes
    bytes.append(QByteArray::fromHex("000022"));
    bytes.append(QByteArray::fromHex("10001000")); // blocks of 4096 samples
    bytes.append(QByteArray(6, '\0'));             // frame sizes unknown
    // Rate (20 bits), channels - 1 (3), bits - 1 (5), total samples (36).
    const quint64 packed =
        (rate << 44) | (quint64(0) << 41) | (quint64(15) << 36) | (rate * quint64(seconds));
    // FLAC stores these fields most significant bit first, so the packed word must be big-endian
    // before its bytes are copied.
    const quint64 big = qToBigEndian(packed);
    bytes.append(reinterpret_cast<const char*>(&big), sizeof big);
    bytes.append(QByteArray(16, '\0')); // no checksum
    // Zeros stand in for audio frames; the length can only come from the sample count above.
    bytes.append(QByteArray(4096, '\0'));
    writeFixtureBytes(path, bytes);
}

bool TagSound(const QString& path, const SoundTags& tags)
{
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef file(name.constData());
    if (file.isNull())
        return false;
    // Starting from the existing properties keeps those that tags doesn't name.
    TagLib::PropertyMap properties = file.file()->properties();
    for (const auto& [key, value] : tags)
        properties.replace(TagLib::String(key.toStdString()),
                           TagLib::StringList(TagLib::String(value.toStdString(), TagLib::String::UTF8)));
    file.file()->setProperties(properties);
    return file.save();
}

void WriteJpeg(const QString& path, QSize size, const QString& exifDateTaken, const QString& category)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    picture.save(path, "JPG");
    if (exifDateTaken.isEmpty() && category.isEmpty())
        return;
    // Exiv2 edits the file just saved, and throws if it can't open it.
    const auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    if (!exifDateTaken.isEmpty())
        image->exifData()["Exif.Photo.DateTimeOriginal"] = exifDateTaken.toStdString();
    if (!category.isEmpty())
        image->xmpData()["Xmp.photoshop.Category"] = category.toStdString();
    image->writeMetadata();
}

} // namespace MediaFixtures
