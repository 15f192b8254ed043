/*
 * Builds the list of services the lobby asks in turn, and reads the amounts players type.
 */
#include "tools/practiceserver/services.h"

#include "tools/practiceserver/moderation.h"
#include "tools/practiceserver/staff.h"
#include "tools/practiceserver/stats.h"
#include "tools/practiceserver/trade.h"
#include "tools/practiceserver/rewards.h"
#include "tools/practiceserver/shop.h"

namespace practice {

qint64 PlainAmount(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // The largest amount taken is 999999999; "1000000000" and "-5" parse as numbers but still give
    // -1.
    return ok && value >= 0 && value < 1000000000 ? value : -1;
}

// RewardsService and ShopService keep a reference to desk, so it must outlive the returned list.
std::vector<std::unique_ptr<Service>> MakeServices(Desk &desk, const ServiceOptions &options)
{
    std::vector<std::unique_ptr<Service>> services;
    // One line per service, in the order they are asked.
    services.push_back(std::make_unique<StaffService>(desk, options));
    services.push_back(std::make_unique<Moderation>(desk));
    services.push_back(std::make_unique<StatsService>(desk));
    services.push_back(std::make_unique<TradeService>(desk));
    services.push_back(std::make_unique<RewardsService>(desk, options));
    services.push_back(std::make_unique<ShopService>(desk));
    return services;
}

}  // namespace practice
