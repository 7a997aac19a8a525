#ifndef EXEC_TYPES_H
#define EXEC_TYPES_H

// The platform's basic types. ULONG/LONG are exactly 32 bits; every word that
// may carry an address is IPTR (pointer-sized), as on the platform's 64-bit
// ports. BPTR is an opaque pointer-sized handle (no BCPL shift).

#include <cstddef>
#include <cstdint>

typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint16_t UWORD;
typedef int16_t WORD;
typedef uint8_t UBYTE;
typedef int8_t BYTE;
typedef uint64_t UQUAD;
typedef int64_t QUAD;
typedef uintptr_t IPTR;
typedef intptr_t SIPTR;
typedef void* APTR;
typedef const void* CONST_APTR;
typedef char* STRPTR;
typedef const char* CONST_STRPTR;
typedef unsigned char TEXT;
typedef int16_t BOOL;
typedef void VOID;
typedef float FLOAT;
typedef double DOUBLE;

typedef IPTR BPTR;  // opaque handle of a file, lock or segment list
typedef IPTR BSTR;  // address of a length-prefixed, NUL-terminated string

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

#define BADDR(x) ((APTR)(x))
#define MKBADDR(x) ((BPTR)(x))

#endif
