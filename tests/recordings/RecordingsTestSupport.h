/*
 * Helpers for recording tests: capturing what readers report, building and reading back file
 * images, and filling every channel of a newest-version oscilloscope structure. CapturedMessages
 * installs its own messenger and exception reporter for its lifetime and reinstalls the previous
 * ones when destroyed. Nested instances must therefore be destroyed in reverse order of creation.
 * NewestChannels holds pointers into a structure, so that structure must outlive it.
 */
#pragma once

#include "ExceptionReport.h"
#include "RecordingMessages.h"
#include "SerializacjaDanych.h"
#include "StrukturaPlikuOscyloskopu_ZefoOscV2.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace rectest {

// Collects what the readers show the user and the errors they report, for
// the lifetime of the object.
class CapturedMessages {
public:
    CapturedMessages()
    {
        // Both handlers capture this, so they write into this object until the destructor swaps
        // the old ones back.
        previousMessenger_ = zefo::recordings::SetRecordingMessenger(
            [this](const zefo::recordings::RecordingMessage& message) { messages.push_back(message); });
        previousReporter_ = zefo::SetExceptionReporter([this](const QString& text) { errors << text; });
    }
    ~CapturedMessages()
    {
        zefo::recordings::SetRecordingMessenger(previousMessenger_);
        zefo::SetExceptionReporter(previousReporter_);
    }
    // Copying is deleted because the installed handlers point at the original; a copy would never
    // receive anything.
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    // Message keys in arrival order, for comparing with an expected list.
    QStringList Keys() const
    {
        QStringList keys;
        for (const auto& message : messages)
            keys << message.key;
        return keys;
    }

    std::vector<zefo::recordings::RecordingMessage> messages;
    QStringList errors;

private:
    zefo::recordings::RecordingMessenger previousMessenger_;
    zefo::ExceptionReporter previousReporter_;
};

// A file image read back by a structure of the given class.
template <class T> std::unique_ptr<T> ReadBack(const QByteArray& image)
{
    TSerializacjaDanych stream;
    stream.SetBytes(image);
    auto structure = std::make_unique<T>();
    // A fresh default-constructed structure consumes the image through its own Read.
    structure->Read(stream);
    return structure;
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which looks the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A file that cannot be opened is skipped without any report.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QByteArray LittleEndian16(std::uint16_t value)
{
    // Low byte first: 0x1234 gives 0x34 then 0x12.
    return QByteArray(1, char(value & 0xFF)) + QByteArray(1, char(value >> 8));
}

// The 11-byte magic field, format version and (when given) program version.
inline QByteArray HeaderStart(const QByteArray& magic, std::uint16_t version, int programVersion = -1)
{
    // A length byte, then the magic padded with zeros to 10 bytes, makes 11. For example, magic
    // "ABC" with version 14 gives 0x03, 'A', 'B', 'C', seven zeros, then 0x0E 0x00.
    QByteArray bytes(1, char(magic.size()));
    bytes += magic;
    bytes += QByteArray(10 - magic.size(), '\0');
    bytes += LittleEndian16(version);
    // A negative programVersion, the default -1, leaves the field out entirely.
    if (programVersion >= 0)
        bytes += LittleEndian16(static_cast<std::uint16_t>(programVersion));
    return bytes;
}

// Every channel vector of the newest version, for filling a whole sample.
struct NewestChannels {
    explicit NewestChannels(TStrukturaPlikuOscyloskopu_ZefoOscV2_v14& s)
        : doubles {&s.PracaNaGazie, &s.RPM, &s.CisnGazu, &s.CisnMAP, &s.Lambda1, &s.Zasilanie, &s.CzasBenz1,
                   &s.CzasBenz2, &s.CzasBenz3, &s.CzasBenz4, &s.CzasBenz5, &s.CzasBenz6, &s.CzasBenz7, &s.CzasBenz8,
                   &s.CzasGaz1, &s.CzasGaz2, &s.CzasGaz3, &s.CzasGaz4, &s.CzasGaz5, &s.CzasGaz6, &s.CzasGaz7,
                   &s.CzasGaz8, &s.TempGazu, &s.TempReduktora, &s.Lambda2, &s.PodgrzewanieWlaczone, &s.Obciazenie,
                   &s.OBD_IloscBledow, &s.OBD_STFT_B1, &s.OBD_LTFT_B1, &s.OBD_Obroty, &s.STFT_B1, &s.LTFT_B1,
                   &s.OBD_STFT_B2, &s.OBD_LTFT_B2, &s.STFT_B2, &s.LTFT_B2, &s.OBD_PetlaZamknieta,
                   &s.OBD_KorekcjaWypadkowa_B1, &s.OBD_KorekcjaWypadkowa_B2, &s.VLM2_STFT, &s.VLM2_Odchylka},
          bytes {&s.OBD_Aktywnosc, &s.Adaptacja3D, &s.OproznianieWlaczone, &s.VLM2_WymuszonaPracaNaBenzynie,
                 &s.VLM2_OdchylkaPoprawna, &s.VLM2_wTrybieOpenLoop, &s.VLM2_OczekiwanieNaRozgrzanieSilnika}
    {
    }

    // One sample in every vector: `value` (whole, so every field stores it).
    void Add(std::uint8_t value) const
    {
        // After n calls, each of the 42 double channels and 7 byte channels holds n samples, so
        // all vectors stay the same length.
        for (auto* v : doubles)
            v->push_back(value);
        for (auto* v : bytes)
            v->push_back(value);
    }

    // Pointers into the structure given to the constructor; that structure must outlive this
    // object.
    std::vector<zefo::recordings::ChannelSamples*> doubles;
    std::vector<zefo::recordings::ChannelSamples*> bytes;
};

} // namespace rectest
