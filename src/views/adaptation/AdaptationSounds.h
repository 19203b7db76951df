#pragma once

#include <QString>

#include <array>
#include <memory>

namespace zefo {

// The four signals of the adaptation, in the order of the window's preview
// buttons.
enum class EAdaptationSound { MapaZebrana, ZbieranieMapy, ZmniejszObroty, ZwiekszObroty };
inline constexpr std::array kAdaptationSounds{EAdaptationSound::MapaZebrana, EAdaptationSound::ZbieranieMapy,
                                              EAdaptationSound::ZmniejszObroty, EAdaptationSound::ZwiekszObroty};

// The resource holding a sound's WAV file.
QString SoundResource(EAdaptationSound sound);

// Where sounds are played: starts a file, stops what it started. A device
// that cannot play leaves both as no-ops.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void Start(const QString& file) = 0;
    virtual void Stop() = 0;
};

// The desktop's event-sound library; without an audio device it stays silent.
std::unique_ptr<SoundOutput> MakeCanberraOutput();

// Plays one adaptation sound at a time: a new one stops the one before. Each
// sound's file is written once from the resources into `cacheFolder`, since
// the sound library plays files only.
class AdaptationSoundPlayer {
public:
    AdaptationSoundPlayer(std::unique_ptr<SoundOutput> output, QString cacheFolder);

    void Play(EAdaptationSound sound);
    // The file a sound plays from; empty when it could not be written.
    QString CachedFile(EAdaptationSound sound);

private:
    std::unique_ptr<SoundOutput> output_;
    QString cacheFolder_;
    std::array<QString, kAdaptationSounds.size()> files_{};
    bool started_ = false;
};

// The program's player: the sound library, files in the user's cache folder.
AdaptationSoundPlayer& ProgramSoundPlayer();

} // namespace zefo
