#pragma once
// ShellRoutes: tells the router how each route's screen is made and the
// dialog host how each dialog's panel is made, and hosts the dialogs that
// lead out of a level.

class Router;
class Modal;
class Services;

class ShellRoutes {
public:
    static void register_routes(Router& router, Services& services);
    static void register_panels(Modal& modal, Services& services);
};
