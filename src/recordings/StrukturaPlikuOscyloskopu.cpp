#include "StrukturaPlikuOscyloskopu.h"

void TStrukturaPlikuOscyloskopu::BeginRecording(const QString&)
{
    if (!Started)
        Started = true;
}
