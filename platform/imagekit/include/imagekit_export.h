#pragma once

// One export macro for the image kit stand-in; everything else stays hidden.
#define IMAGEKIT_EXPORT __attribute__((visibility("default")))
