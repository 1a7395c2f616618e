/*
 * Hands the command line to runSearchProvider and exits with its result.
 */
#include "desktop_search/search_service.h"

int main(int argc, char* argv[])
{
    return tarbo::runSearchProvider(argc, argv);
}
