#include "InicjalizatorWersji.h"

#include "Zefo_v2.h"

TInicjalizatorWersji::TInicjalizatorWersji() = default;
TInicjalizatorWersji::~TInicjalizatorWersji() = default;
