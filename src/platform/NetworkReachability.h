#pragma once
// How the device reaches the internet, as the platform reports it.

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

}  // namespace platform
