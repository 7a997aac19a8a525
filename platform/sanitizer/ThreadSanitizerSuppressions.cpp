// Linked into every program of a ThreadSanitizer build (the sanitizer looks
// this function up in the executable only). pango matches fonts and starts
// fontconfig on threads of its own and hands the results over through GLib's
// futex locks, which the sanitizer cannot see, so the first use of a font
// reads as a race inside those uninstrumented libraries. The desktop host's
// GTK does the same with GLib's thread pool (its slices and objects handed
// over through GLib's own locks). Reports with one of their frames on a
// stack are left out.
extern "C" const char *__tsan_default_suppressions()
{
    return "race:libfontconfig.so\n"
           "race:libpangoft2-1.0.so\n"
           "race:libpango-1.0.so\n"
           "race:libglib-2.0.so\n"
           "race:libgobject-2.0.so\n"
           "race:libgio-2.0.so\n"
           "race:libgtk-4.so\n";
}
