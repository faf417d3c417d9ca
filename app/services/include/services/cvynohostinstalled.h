#pragma once

// A seam's default answered because nothing filled the seam: the line "no host installed for
// NAME" goes to the log the first time per name, so a wiring the program forgot leaves a trace.
// Any thread.
void VyNoHostInstalled(const char* name);
