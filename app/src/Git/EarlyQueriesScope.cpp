/*
 * Ties the start and drop of the early queries to one object's lifetime.
 */
#include "Git/EarlyQueriesScope.hpp"

#include "Git/ServiceManagerCore.hpp"

namespace Git {

EarlyQueriesScope::EarlyQueriesScope()
{
    ServiceManager().startEarlyQueries();
}

EarlyQueriesScope::~EarlyQueriesScope()
{
    ServiceManager().dropEarlyQueries();
}

}  // namespace Git
