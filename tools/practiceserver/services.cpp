#include "tools/practiceserver/services.h"

#include "tools/practiceserver/shop.h"

namespace practice {

std::vector<std::unique_ptr<Service>> MakeServices(Desk &desk, const ServiceOptions &options)
{
    (void)desk, (void)options;
    std::vector<std::unique_ptr<Service>> services;
    // One line per service, in the order they are asked.
    services.push_back(std::make_unique<ShopService>(desk));
    return services;
}

}  // namespace practice
