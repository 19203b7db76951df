// The source of the executables that make the test executables' precompiled
// headers (they must be made as executables are): it has nothing of its own.
int main()
{
    return 0;
}
