#pragma once

#include "AdaptationSounds.h"

#include <QStringList>

// Records what the player asks of the sound library: "start <file>", "stop".
class RecordingSoundOutput : public zefo::SoundOutput {
public:
    explicit RecordingSoundOutput(QStringList& calls) : calls_(calls) {}
    void Start(const QString& file) override { calls_ << QStringLiteral("start ") + file; }
    void Stop() override { calls_ << QStringLiteral("stop"); }

private:
    QStringList& calls_;
};
