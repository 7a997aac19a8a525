/*
 * Runs one load in fixed order: reset the owner, clear the unreadable mark, then either save a
 * missing file or parse and hand over its object; an exception from that last step ends in reset
 * contents and a recorded reason.
 */
#include "Core/JsonDataFile.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "AOS/Dos/HostPath.hpp"

namespace DataFile {

namespace {

nlohmann::json parse(const std::string& platformPath)
{
    std::ifstream in(AOS::Dos::hostPath(platformPath), std::ios::binary);
    if (!in.is_open())
        throw std::runtime_error(std::strerror(errno));
    return nlohmann::json::parse(in, nullptr, true, false);
}

}  // namespace

void loadObject(const std::string& platformPath, Keeper& keeper, const ObjectLoad& load)
{
    load.reset();
    keeper.setUnreadable({});
    if (isMissing(platformPath)) {
        load.save();
        return;
    }
    try {
        const nlohmann::json document = parse(platformPath);
        if (document.is_null())
            return;
        if (!document.is_object())
            throw std::runtime_error(load.notAnObject);
        load.read(document);
    } catch (const std::exception& error) {
        // A read that threw halfway has already changed the owner.
        load.reset();
        keeper.setUnreadable(error.what());
    }
}

}  // namespace DataFile
