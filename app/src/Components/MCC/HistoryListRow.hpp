#pragma once

#include "Components/MCC/FieldText.hpp"

namespace Components::MCC {

// One commit of the history list.
struct HistoryListRow {
    char hash[65] = {};  // 40 hex digits, or 64 in a SHA-256 repository
    char shortHash[8] = {};
    char date[64] = {};
    char author[128] = {};
    char comment[256] = {};  // the subject line
};

}  // namespace Components::MCC
