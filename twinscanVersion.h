#ifndef TWINSCAN_VERSION_H
#define TWINSCAN_VERSION_H

// The library's version, for code that has to tell releases apart at compile time. The build
// reads its project version from these lines, so they are the one place to change it.
#define TWINSCAN_VERSION_MAJOR 1
#define TWINSCAN_VERSION_MINOR 0
#define TWINSCAN_VERSION_PATCH 0
#define TWINSCAN_VERSION "1.0.0"

#endif
