/*
 * Unpacks an identifier by shifting each byte down in turn: 0x41424344 gives "ABCD".
 */
#include "AOS/Identifier.hpp"

namespace AOS {

std::string Identifier::toString() const
{
    return {static_cast<char>((id >> 24) & 0xFF), static_cast<char>((id >> 16) & 0xFF),
            static_cast<char>((id >> 8) & 0xFF), static_cast<char>(id & 0xFF)};
}

}  // namespace AOS
