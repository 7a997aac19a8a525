// The toolkit's formatter over IPTR words: %s %ld %lu %lx %d %u %x %c %%,
// with the flags '-' and '0' and a width. A conversion with no argument left
// is written literally and recorded.

#include <cstdio>

#include "mui/Toolkit.h"

namespace sim::detail {

// Takes words strictly in order, one for each conversion that is carried out; %% and unknown
// letters use none. A null format gives an empty string. The object serves only to label the
// recorded error.
std::string formatWords(Object *obj, const char *format, const IPTR *words, size_t count)
{
    std::string out;
    if (!format) {
        return out;
    }
    size_t next = 0;
    for (const char *p = format; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char *start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        bool left = false;
        bool zero = false;
        // The flags may come in either order and repeat. When both are given, '-' wins, since left
        // is tested first when padding.
        while (*p == '-' || *p == '0') {
            (*p == '-' ? left : zero) = true;
            ++p;
        }
        int width = 0;
        while (*p >= '0' && *p <= '9') {
            width = width * 10 + (*p++ - '0');
        }
        bool isLong = false;
        if (*p == 'l') {
            isLong = true;
            ++p;
        }
        // A '%' at the very end gives a zero conv: the text so far is copied and p stays on the
        // terminator, which ends the loop. Stepping on would read past the string.
        const char conv = *p;
        if (conv != 's' && conv != 'd' && conv != 'u' && conv != 'x' && conv != 'c') {
            out.append(start, conv ? p + 1 : p);
            if (conv) {
                ++p;
            }
            continue;
        }
        ++p;
        if (next >= count) {
            out.append(start, p);
            recordError("format-args", std::string("no argument for a conversion in \"") + format + "\"", obj);
            continue;
        }
        (void)isLong;
        // An 'l' changes nothing here, because each argument fills one whole word either way.
        const IPTR word = words[next++];
        std::string body;
        char buf[32];
        switch (conv) {
        case 's':
            body = word ? reinterpret_cast<const char *>(word) : "";
            break;
        case 'd':
            std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(low32(word)));
            body = buf;
            break;
        case 'u':
            std::snprintf(buf, sizeof buf, "%lu", static_cast<unsigned long>(static_cast<ULONG>(word)));
            body = buf;
            break;
        case 'x':
            std::snprintf(buf, sizeof buf, "%lx", static_cast<unsigned long>(static_cast<ULONG>(word)));
            body = buf;
            break;
        case 'c':
            body = std::string(1, static_cast<char>(word));
            break;
        }
        if (static_cast<int>(body.size()) < width) {
            const size_t pad = width - body.size();
            if (left) {
                body.append(pad, ' ');
            } else if (zero && conv != 's' && conv != 'c') {
                // Zeros go in after a minus sign: -42 under %05d has pad 2 and becomes -0042, not
                // 00-42.
                const size_t signPos = (!body.empty() && body[0] == '-') ? 1 : 0;
                body.insert(signPos, pad, '0');
            } else {
                body.insert(0, pad, ' ');
            }
        }
        out += body;
    }
    return out;
}

}  // namespace sim::detail
