#ifndef QUILLMERE_SHELL_SHELLSERVICETIMERREPLIES_HPP
#define QUILLMERE_SHELL_SHELLSERVICETIMERREPLIES_HPP

struct ShellService;

// Takes every timer request back from the timer port: a wait whose time ran
// out is answered DOSFALSE, 0 and leaves its console's waits; every record
// then joins the free list.
void ShellService_TakeTimerReplies(struct ShellService* service);

#endif
