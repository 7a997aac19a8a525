#pragma once

// Reads the file of the scripted runs' `boxes` step: where each open window,
// visible object, list row in view and desktop widget is on the screen
// (README "Scripts" gives the lines).
//
//   const ScreenBoxes boxes = ScreenBoxes::read(file);
//   clickShown(x, boxes.object("Stage"));  // ScreenClick.hpp

#include <fstream>
#include <string>
#include <vector>

struct ScreenBox {
    std::string kind;  // window, object, row, widget
    unsigned long xid = 0;
    int x = 0, y = 0, width = 0, height = 0;
    // The fields after the box: window: title; object: class, user data,
    // text; row: index, text; widget: kind, text.
    std::vector<std::string> fields;

    const std::string& text() const
    {
        static const std::string none;
        return fields.empty() ? none : fields.back();
    }
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

class ScreenBoxes {
public:
    // Empty when the file is not there (yet).
    static ScreenBoxes read(const std::string& file)
    {
        ScreenBoxes boxes;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> fields;
            for (size_t at = 0;;) {
                const size_t tab = line.find('\t', at);
                fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
                if (tab == std::string::npos) break;
                at = tab + 1;
            }
            if (fields.size() == 2 && fields[0] == "process") {
                boxes.process = std::stoi(fields[1]);
                continue;
            }
            if (fields.size() < 6) continue;
            ScreenBox box;
            box.kind = fields[0];
            box.xid = std::stoul(fields[1]);
            box.x = std::stoi(fields[2]);
            box.y = std::stoi(fields[3]);
            box.width = std::stoi(fields[4]);
            box.height = std::stoi(fields[5]);
            box.fields.assign(fields.begin() + 6, fields.end());
            boxes.all.push_back(box);
        }
        return boxes;
    }

    bool empty() const { return all.empty(); }

    // The first of that kind whose text is exactly the text given.
    const ScreenBox* find(const std::string& kind, const std::string& text) const
    {
        for (const ScreenBox& box : all) {
            if (box.kind == kind && box.text() == text) return &box;
        }
        return nullptr;
    }
    const ScreenBox* window(const std::string& title) const { return find("window", title); }
    const ScreenBox* object(const std::string& text) const { return find("object", text); }
    const ScreenBox* widget(const std::string& text) const { return find("widget", text); }
    // The first object with that user data (hex, as in the file).
    const ScreenBox* objectWithUserData(unsigned long userData) const
    {
        for (const ScreenBox& box : all) {
            if (box.kind == "object" && box.fields.size() == 3 && std::stoul(box.fields[1], nullptr, 16) == userData)
                return &box;
        }
        return nullptr;
    }
    // The first row in view holding the text.
    const ScreenBox* row(const std::string& part) const
    {
        for (const ScreenBox& box : all) {
            if (box.kind == "row" && box.text().find(part) != std::string::npos) return &box;
        }
        return nullptr;
    }

    int process = 0;
    std::vector<ScreenBox> all;
};
