// Output streams that write each byte as given, so that both builds write the same bytes.
#pragma once

#include <cstdio>

// Puts an open stream (standard output) into binary mode where the system has a text mode.
void UseBinaryMode(FILE *stream);
