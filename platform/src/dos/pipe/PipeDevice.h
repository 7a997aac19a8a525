#ifndef STANDIN_DOS_PIPE_PIPEDEVICE_H
#define STANDIN_DOS_PIPE_PIPEDEVICE_H

namespace standin::pipe {

// Adds PIPE: to the DOS devices (once; later calls do nothing). Opening
// "PIPE:name" with MODE_NEWFILE or MODE_READWRITE writes into the pipe of
// that name (PipeStore.h), MODE_OLDFILE reads it; reading a pipe that does
// not exist fails with ERROR_OBJECT_NOT_FOUND.
void ensurePipeDevice();

}  // namespace standin::pipe

#endif
