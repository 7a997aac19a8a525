#pragma once

#include "Core/TemplatesManagerInterface.hpp"

// The licence templates: "PROGDIR:licences/<name>.txt", with place-holders
// for the project, the year and the organisation.
class LicenseFilesManagerCore final : public TemplatesManagerInterface
{
public:
    struct Template
    {
        std::string content;  // the filled text
        // Whether the template held each place-holder before filling.
        bool hasProject = false;
        bool hasYear = false;
        bool hasOrganization = false;
        // False when the template could not be read: content is then the
        // "Error opening file: " text and must not be written anywhere.
        bool loaded = false;
    };

    const std::string projectPlaceholder;
    const std::string yearPlaceholder;
    const std::string organizationPlaceholder;

    // The collection the windows share: built (and the drawer scanned) on
    // first use, destroyed at exit.
    static LicenseFilesManagerCore& instance();

    LicenseFilesManagerCore();

    std::string getPath(ULONG index) const override;
    std::string getPath(const std::string& name) const override;

    // Every place-holder whose value is not empty is replaced by it; an
    // empty value leaves its place-holder in the text.
    Template fillTemplate(const std::string& name, const std::string& project, const std::string& year,
                          const std::string& organization) const;
};
