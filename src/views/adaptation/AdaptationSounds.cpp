/*
 * Plays the adaptation sounds through a SoundOutput, by default one built on a libcanberra
 * context. Each sound is a Qt resource copied once into a cache folder, because the output plays a
 * file name. AdaptationSoundPlayer remembers each copied path and stops the running preview before
 * starting the next. ProgramSoundPlayer holds the single program-wide player.
 */
#include "AdaptationSounds.h"

#include "AtomicFile.h"
#include "CanberraLibrary.h"
#include "ExceptionReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <utility>

namespace zefo {

namespace {

// Play and cancel use the same id, so Stop cancels whatever Start began.
constexpr std::uint32_t kPreviewId = 1;

std::size_t IndexOf(EAdaptationSound sound) { return static_cast<std::size_t>(sound); }

class CanberraOutput : public SoundOutput {
public:
    // Without the sound library the previews stay silent too, once the
    // user was told why.
    CanberraOutput()
    {
        try {
            if (Canberra().context_create(&context_) != CA_SUCCESS)
                context_ = nullptr;
        } catch (const std::exception& error) {
            context_ = nullptr;
            ReportException(error);
        }
    }
    ~CanberraOutput() override
    {
        if (context_)
            Canberra().context_destroy(context_);
    }
    CanberraOutput(const CanberraOutput&) = delete;
    CanberraOutput& operator=(const CanberraOutput&) = delete;

    // A failure to play (no device, no sound server) is no error: the
    // preview stays silent.
    void Start(const QString& file) override
    {
        if (context_)
            Canberra().context_play(context_, kPreviewId, CA_PROP_MEDIA_FILENAME, QFile::encodeName(file).constData(),
                            nullptr);
    }
    void Stop() override
    {
        if (context_)
            Canberra().context_cancel(context_, kPreviewId);
    }

private:
    ca_context* context_ = nullptr;
};

} // namespace

QString SoundResource(EAdaptationSound sound)
{
    static const std::array<const char*, kAdaptationSounds.size()> kNames{
        "mapa_zebrana", "zbieranie_mapy", "zmniejsz_obroty", "zwieksz_obroty"};
    return QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(kNames.at(IndexOf(sound))));
}

std::unique_ptr<SoundOutput> MakeCanberraOutput() { return std::make_unique<CanberraOutput>(); }

AdaptationSoundPlayer::AdaptationSoundPlayer(std::unique_ptr<SoundOutput> output, QString cacheFolder)
    : output_(std::move(output)), cacheFolder_(std::move(cacheFolder))
{
}

void AdaptationSoundPlayer::Play(EAdaptationSound sound)
{
    const QString file = CachedFile(sound);
    if (file.isEmpty())
        return;
    // There is nothing to stop before the first Start; after it, every Play cancels the previous
    // sound.
    if (started_)
        output_->Stop();
    output_->Start(file);
    started_ = true;
}

QString AdaptationSoundPlayer::CachedFile(EAdaptationSound sound)
{
    QString& file = files_.at(IndexOf(sound));
    if (!file.isEmpty())
        return file;
    QFile resource(SoundResource(sound));
    // Nothing is cached on failure: the empty path makes Play return, and the next call tries
    // again.
    if (!resource.open(QIODevice::ReadOnly) || !QDir().mkpath(cacheFolder_))
        return {};
    // The copy keeps the resource's file name, for example mapa_zebrana.wav inside the cache
    // folder.
    const QString target = QDir(cacheFolder_).filePath(QFileInfo(resource.fileName()).fileName());
    const QByteArray bytes = resource.readAll();
    try {
        WriteFileAtomically(target, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                              static_cast<std::size_t>(bytes.size())));
    } catch (const std::exception&) {
        return {};
    }
    file = target;
    return file;
}

AdaptationSoundPlayer& ProgramSoundPlayer()
{
    // Built on the first call and kept until the program exits; the cache sits in a sounds
    // sub-folder of the user's cache location.
    static AdaptationSoundPlayer player(
        MakeCanberraOutput(),
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/sounds"));
    return player;
}

} // namespace zefo
