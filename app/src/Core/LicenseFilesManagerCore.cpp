/*
 * Turns licence names into file paths and licence templates into finished text. The constructor
 * scans the drawer once; fillTemplate then reads one template from disk on each call, notes which
 * place-holders it holds and replaces those given a value. Nothing filled is kept, so every call
 * starts from the file again.
 */
#include "Core/LicenseFilesManagerCore.hpp"

#include "AOS/FileUtils.hpp"
#include "AOS/SafeFormat.hpp"
#include "Core/Singleton.hpp"

namespace {
const std::string LicenceDrawer = "PROGDIR:licences";
const std::string LicenceSuffix = ".txt";
}  // namespace

LicenseFilesManagerCore& LicenseFilesManagerCore::instance()
{
    return Singleton<LicenseFilesManagerCore>::instance();
}

LicenseFilesManagerCore::LicenseFilesManagerCore()
    : projectPlaceholder("{{ project }}"), yearPlaceholder("{{ year }}"), organizationPlaceholder("{{ organization }}")
{
    // The pattern becomes "#?.txt" and the length 4; getPath adds the suffix again, so a listed
    // name must not carry it.
    scan(LicenceDrawer, "#?" + LicenceSuffix, LicenceSuffix.size());
}

std::string LicenseFilesManagerCore::getPath(ULONG index) const
{
    return getPath(names.at(index));
}

std::string LicenseFilesManagerCore::getPath(const std::string& name) const
{
    return LicenceDrawer + "/" + name + LicenceSuffix;
}

LicenseFilesManagerCore::Template LicenseFilesManagerCore::fillTemplate(const std::string& name,
                                                                        const std::string& project,
                                                                        const std::string& year,
                                                                        const std::string& organization) const
{
    Template result;
    const std::string path = readPath(name);
    result.loaded = FileUtils::readFile(result.content, path, 0, "");
    if (!result.loaded) {
        result.content = "Error opening file: " + path;
        return result;
    }

    // The tests come before any replacement, since filling removes the very text they look for.
    result.hasProject = result.content.find(projectPlaceholder) != std::string::npos;
    result.hasYear = result.content.find(yearPlaceholder) != std::string::npos;
    result.hasOrganization = result.content.find(organizationPlaceholder) != std::string::npos;

    if (!project.empty())
        result.content = replaceAll(result.content, projectPlaceholder, project);
    if (!year.empty())
        result.content = replaceAll(result.content, yearPlaceholder, year);
    if (!organization.empty())
        result.content = replaceAll(result.content, organizationPlaceholder, organization);
    return result;
}
