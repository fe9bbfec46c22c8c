#pragma once
// ShellRoutes: tells the router how each route's screen is made and the
// dialog host how each dialog's panel is made. The upgrade tree, the level
// end and the level select have stand-ins here until their own screens are
// registered in their place.

class Router;
class Modal;
class Services;

class ShellRoutes {
public:
    static void register_routes(Router& router, Services& services);
    static void register_panels(Modal& modal);
};
