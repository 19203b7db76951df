#pragma once

namespace zefo {

// Gives the toolkit the program's name, the title of its own message boxes,
// and its version. It gives no display name: the window systems would add one
// to every window's title, and the main window's title names the program
// already.
void NameTheProgram();

} // namespace zefo
