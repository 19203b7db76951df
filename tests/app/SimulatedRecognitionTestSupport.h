#pragma once

#include "CommPortRS232.h"
#include "ControllerFactory.h"
#include "Gen2Controller.h"
#include "InicjalizatorWersji.h"
#include "SimulatedController.h"
#include "Zefo_v2.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace apptest {

// The recogniser on a real serial port against the simulated controller of a
// generation, serving on its own thread; `zefo` is what the recogniser made.
// An `identity` replaces the one the options give the controller.
struct SimulatedRecognition {
    explicit SimulatedRecognition(int generation, const zefo::ControllerOptions& options = {},
                                  const std::optional<zefo::ControllerIdentity>& identity = std::nullopt)
        : controller(zefo::MakeController(generation, 1, options))
    {
        if (!controller)
            throw std::invalid_argument("no simulated controller of generation " + std::to_string(generation));
        if (identity)
            dynamic_cast<zefo::Gen2Controller&>(*controller).SetIdentity(*identity);
        controller->StartThread();
        port->SetPortName(controller->PortName());
        recogniser.SetLanguageFileName(QString());
        zefo = recogniser.Recognise(port);
    }
    ~SimulatedRecognition()
    {
        if (zefo)
            zefo->Disconnect();
        controller->StopThread();
    }
    SimulatedRecognition(const SimulatedRecognition&) = delete;
    SimulatedRecognition& operator=(const SimulatedRecognition&) = delete;

    std::unique_ptr<zefo::SimulatedController> controller;
    std::shared_ptr<TCommPort_RS232> port = std::make_shared<TCommPort_RS232>();
    TInicjalizatorWersji recogniser;
    std::shared_ptr<TZefo_v2> zefo;
};

} // namespace apptest
