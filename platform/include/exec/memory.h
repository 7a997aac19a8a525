/*
 * Defines memory attribute bits that are combined with OR.
 */
#ifndef EXEC_MEMORY_H
#define EXEC_MEMORY_H

#include <exec/nodes.h>

/* Zero sets no bit, so a test with & cannot detect it. */
#define MEMF_ANY      0UL
#define MEMF_PUBLIC   (1UL << 0)
#define MEMF_CHIP     (1UL << 1)
#define MEMF_FAST     (1UL << 2)
#define MEMF_VIRTUAL  (1UL << 3)
#define MEMF_SHARED   (1UL << 12)
#define MEMF_CLEAR    (1UL << 16)
#define MEMF_LARGEST  (1UL << 17)
#define MEMF_REVERSE  (1UL << 18)
#define MEMF_TOTAL    (1UL << 19)
#define MEMF_SEM_PROTECTED (1UL << 20)
#define MEMF_NO_EXPUNGE (1UL << 31)

#endif
