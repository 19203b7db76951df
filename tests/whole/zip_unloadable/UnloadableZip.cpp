// A library named as the zip library that has none of its functions, so that
// the program cannot load the zip library.
extern "C" int zefo_unloadable_zip();

extern "C" int zefo_unloadable_zip()
{
    return 0;
}
