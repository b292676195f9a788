// The Java classes that the client expects of a phone, acting as one on which all is well. Requests to the SDK are
// accepted and never answered; ending the process only asks the application to quit.
#pragma once

namespace Brask::Engine {

class JavaBridge;

void InstallSimulatedPhone(JavaBridge& java);

}  // namespace Brask::Engine
