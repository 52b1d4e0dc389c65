#pragma once
// Daily play statistics; built after the save store (it reads its statistics record). The daily
// counting arrives with the platform-services subsystem.
namespace project::managers::statistic {

class StatisticManager {};

}  // namespace project::managers::statistic
