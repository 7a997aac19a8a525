#ifndef DOS_REGULARFILE_H
#define DOS_REGULARFILE_H

// Stand-in extension (see dos/README.md). Plain files only: a file of the
// user's working tree is read or replaced only while its entry is a plain
// file, never through a symbolic link (a link into the user's home must not
// be followed), never blocking on a FIFO or a device; and a stored text is
// written whole to a new file beside the old one and swapped in, so that a
// failed write leaves the old text as it was.
//
// Platform names, as Open takes them. The calls fail as the platform's do:
// 0 or DOSFALSE with the reason in IoErr(): ERROR_IS_SOFT_LINK for a
// symbolic link (whatever it leads to), ERROR_OBJECT_WRONG_TYPE for a
// drawer, FIFO, device or socket, ERROR_OBJECT_NOT_FOUND where there is no
// entry; Fault() gives the text.

#include <exec/types.h>
#include <dos/dos.h>

// Opens an existing plain file for reading (as MODE_OLDFILE, read only).
BPTR OpenRegularFile(CONST_STRPTR name);

// Creates a new, empty file for writing in the drawer of name, under a name
// that no other entry has and no other caller is given (name, a dot, a
// unique word, ".new"), never through a link. Where name is a plain file,
// the new one has its protection bits from its creation on (a private
// file's new text is never readable by others), else those of any new
// file. Its name goes into buffer (ERROR_LINE_TOO_LONG when length cannot
// hold it, and nothing is made).
BPTR OpenNewFileBeside(CONST_STRPTR name, STRPTR buffer, LONG length);

// ReplaceFile for a plain file: to must be a plain file or missing; a link
// or any other object there is refused and stays. The entry itself is
// replaced, after from's bytes reached the disk; a flush that fails fails
// the call, and to stays as it was.
LONG ReplaceRegularFile(CONST_STRPTR from, CONST_STRPTR to);

// The text a symbolic link holds (its target as written, as git shows a
// link), NUL-terminated in buffer; its length, or -1 with
// ERROR_OBJECT_WRONG_TYPE when name is no link (ERROR_LINE_TOO_LONG when
// length cannot hold it).
LONG ReadLinkText(CONST_STRPTR name, STRPTR buffer, LONG length);

#endif
