/*
 * Gives back the stored word for the four known kinds and throws std::runtime_error for a type
 * code outside them.
 */
#include "AOS/ValueObject.hpp"

#include <stdexcept>
#include <string>

namespace AOS {

IPTR ValueObject::value() const
{
    switch (type) {
    case Unsigned:
    case Signed:
    case Pointer:
    case Raw:
        return word;
    }
    throw std::runtime_error(std::string("ULONG AOS::ValueObject::value() const") + " undefined type: " +
                             std::to_string(type));
}

}  // namespace AOS
