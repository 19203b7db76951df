#pragma once

#include "WholeProgram.h"

// The program as the input tests bring it up.
namespace whole {

inline ProgramSetup ConnectedInEnglish(int generation)
{
    ProgramSetup setup;
    setup.generation = generation;
    setup.language = QStringLiteral("English");
    setup.programFolder = QStringLiteral(ZEFO_PROGRAM_DIR);
    return setup;
}

} // namespace whole
