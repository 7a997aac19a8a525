#include <iostream>

namespace {

void printVersionBanner()
{
    std::cout << "Quillmere 0.16.30 (24.07.2024)" << std::endl;
    std::cout << "Copyright (C) the Quillmere developers. Free software, without warranty." << std::endl;
}

}  // namespace

int main(int /*argc*/, char** /*argv*/)
{
    printVersionBanner();
    std::cout << "Application finished!" << std::endl;
    return 0;
}
