#ifndef EXEC_ERRORS_H
#define EXEC_ERRORS_H
#include <exec/io.h>
#endif
