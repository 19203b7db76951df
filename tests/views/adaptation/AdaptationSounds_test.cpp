// The adaptation sounds: one at a time, from files written from the
// resources, and no error without an audio device.

#include "AdaptationSounds.h"
#include "CanberraLibrary.h"
#include "RecordingSoundOutput.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Wave {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    double seconds = 0.0;
};

// Fields are little-endian at the fixed offsets of a canonical header. Input shorter than 44
// bytes, without "RIFF" and "WAVEfmt ", or not of format 1 returns an all-zero Wave.
Wave ReadWave(const QByteArray& bytes)
{
    const auto u16 = [&bytes](int at) {
        return static_cast<int>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    const auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    Wave wave;
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 8) != "WAVEfmt " || u16(20) != 1)
        return wave;
    wave.channels = u16(22);
    wave.rate = u32(24);
    wave.bits = u16(34);
    // The data chunk is searched from offset 36 rather than assumed at 36, so a longer fmt chunk
    // is still read.
    const int data = static_cast<int>(bytes.indexOf("data", 36));
    if (data > 0 && wave.rate > 0)
        wave.seconds = u32(data + 4) / (wave.rate * wave.channels * wave.bits / 8.0);
    return wave;
}

TEST(AdaptationSounds, APreviewStartedWhileAnotherPlaysStopsTheFirst)
{
    QTemporaryDir cache;
    QStringList calls;
    zefo::AdaptationSoundPlayer player(std::make_unique<RecordingSoundOutput>(calls), cache.path());
    player.Play(zefo::EAdaptationSound::MapaZebrana);
    player.Play(zefo::EAdaptationSound::ZwiekszObroty);
    const QString first = player.CachedFile(zefo::EAdaptationSound::MapaZebrana);
    const QString second = player.CachedFile(zefo::EAdaptationSound::ZwiekszObroty);
    // The second Play stops the first sound before starting its own, and each start names the
    // cached copy.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("start ") + first, QStringLiteral("stop"),
                                  QStringLiteral("start ") + second}));
    EXPECT_TRUE(first.startsWith(cache.path()));
}

TEST(AdaptationSounds, EachSoundIsAMonoWaveOfItsOwnLengthCopiedFromTheResources)
{
    QTemporaryDir cache;
    QStringList calls;
    zefo::AdaptationSoundPlayer player(std::make_unique<RecordingSoundOutput>(calls), cache.path());
    // The expected lengths follow the order of kAdaptationSounds.
    const std::array<double, 4> lengths{1.52, 2.55, 1.02, 1.60};
    for (std::size_t i = 0; i < zefo::kAdaptationSounds.size(); ++i) {
        QFile resource(zefo::SoundResource(zefo::kAdaptationSounds[i]));
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly)) << i;
        const QByteArray bytes = resource.readAll();
        const Wave wave = ReadWave(bytes);
        EXPECT_EQ(wave.channels, 1) << i;
        EXPECT_EQ(wave.rate, 44100) << i;
        EXPECT_EQ(wave.bits, 16) << i;
        EXPECT_NEAR(wave.seconds, lengths[i], 0.001) << i;

        QFile cached(player.CachedFile(zefo::kAdaptationSounds[i]));
        ASSERT_TRUE(cached.open(QIODevice::ReadOnly)) << i;
        // The cached copy must be byte for byte the resource.
        EXPECT_EQ(cached.readAll(), bytes) << i;
    }
}

TEST(AdaptationSounds, AnUnwritableCacheFolderPlaysNothingInsteadOfFailing)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    QStringList calls;
    // A regular file is passed as the cache folder, so nothing can be written beneath it, and Play
    // makes no output calls at all.
    zefo::AdaptationSoundPlayer player(std::make_unique<RecordingSoundOutput>(calls), blocker.fileName());
    player.Play(zefo::EAdaptationSound::ZbieranieMapy);
    EXPECT_TRUE(calls.isEmpty());
}

TEST(AdaptationSounds, TheSoundLibraryWithoutAnAudioDeviceIsNoError)
{
    // Opened on first use: it must be there, with every function called.
    EXPECT_NO_THROW(zefo::Canberra());
    QTemporaryDir cache;
    zefo::AdaptationSoundPlayer player(zefo::MakeCanberraOutput(), cache.path());
    EXPECT_NO_THROW({
        player.Play(zefo::EAdaptationSound::ZmniejszObroty);
        player.Play(zefo::EAdaptationSound::ZwiekszObroty);
    });
}

} // namespace
