#pragma once

// Services without state or operations, registered so that their look-ups work.
class ToolsDelay {};
class ToolsDate {};
class ToolsVersionChecker {};
class WrapperPlatform {};
